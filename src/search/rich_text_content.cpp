#include "search/rich_text_content.h"

#include "richtext/note_content.h"
#include "richtext/text_export.h"

namespace qb::search {

namespace {

rich::RichPage loadInHiddenEditor(const TNoteRecord& note) {
    rich::RichPage page;
    page.styles = rich::StyleSheet::hiddenEditorDefaults();
    rich::LoadNoteContent(note, page);
    return page;
}

}  // namespace

void RichTextContentReader::enumerateWords(const TNoteRecord& note,
                                           const std::function<void(std::string_view)>& onWord) {
    const rich::RichPage page = loadInHiddenEditor(note);
    rich::enumerateWords(page.document, page.styles, [&](std::string_view word) {
        onWord(word);
        return true;
    });
}

std::u16string RichTextContentReader::plainText(const TNoteRecord& note) {
    const rich::RichPage page = loadInHiddenEditor(note);
    return rich::plainText(page.document);
}

void RichTextContentReader::plainTextInto(const TNoteRecord& note, std::u16string& out) {
    rich::plainTextInto(loadInHiddenEditor(note).document, out);
}

void RichTextContentReader::wordTextsAndPlainTextInto(
    const TNoteRecord& note, const std::function<void(std::string_view)>& onText,
    std::u16string& out) {
    const rich::RichPage page = loadInHiddenEditor(note);
    rich::enumerateWordTexts(page.document, page.styles, [&](std::string_view text) {
        onText(text);
        return true;
    });
    rich::plainTextInto(page.document, out);
}

}  // namespace qb::search
