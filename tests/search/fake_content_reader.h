#pragma once

#include <string>
#include <string_view>

#include "book/note_tree.h"
#include "core/code_page.h"
#include "core/error.h"
#include "search/note_content.h"

namespace qb::search {

// Stands in for the rich-text core: a note's content stream is its plain text in UTF-8,
// split into words at the rich-text word delimiters. Content starting with "!fail"
// does not load.
class FakeContentReader : public NoteContentReader {
public:
    void enumerateWords(const TNoteRecord& note,
                        const std::function<void(std::string_view)>& onWord) override {
        wordsOf(plainText(note), onWord);
    }
    // One load for both, as the rich-text reader does.
    void wordTextsAndPlainTextInto(const TNoteRecord& note,
                                   const std::function<void(std::string_view)>& onText,
                                   std::u16string& out) override {
        out = plainText(note);
        wordsOf(out, onText);
    }
    std::u16string plainText(const TNoteRecord& note) override {
        const SharedBytes content = note.ContentStream.load();
        std::string_view bytes(reinterpret_cast<const char*>(content.data()), content.size());
        if (bytes.starts_with("!fail")) throw Error(ErrorCode::Inconsistent, 0, "bad content");
        ++loads;
        return utf8ToUtf16(bytes);
    }

    int loads = 0;

private:
    static void wordsOf(const std::u16string& plain,
                        const std::function<void(std::string_view)>& onWord) {
        std::string text = encodeCodePage(plain, 1252);
        std::string word;
        for (char c : text + ' ') {
            if (isDelimiter(c)) {
                if (!word.empty()) onWord(word);
                word.clear();
            } else {
                word += c;
            }
        }
    }
    static bool isDelimiter(char c) {
        return std::string_view(" .;,:(){}\"/\\<>!?[]\x91\x92\x93\x94-+*=\xA0\r\n").find(c) !=
               std::string_view::npos;
    }
};

// Appends a note to a tree; content is UTF-8 plain text for FakeContentReader.
inline NoteNode* addNote(NoteTree& tree, NoteNode* parent, int32_t id, std::u16string name,
                         int32_t kind, std::string_view content = {}) {
    NoteNode* node = tree.append(parent);
    node->record.NoteId = id;
    node->record.Name = std::move(name);
    node->record.Kind = kind;
    node->record.ImageIndex = id + 100;
    node->record.ContentStream.assign(content.begin(), content.end());
    return node;
}

}  // namespace qb::search
