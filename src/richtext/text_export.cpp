/*
 * Turns a rich-text document into words, counts, plain text, checkpoint positions and link targets
 * by walking its items in order. The word functions encode each text item in the code page of its
 * style's charset and split the bytes at delimiters, while the plain-text functions stay in
 * UTF-16. Table cells hold documents of their own, so word delivery, plain text and the checkpoint
 * search recurse into them; the counts and the annotation text stay on the top level. In word
 * delivery a callback that returns false ends the whole walk.
 */
#include "richtext/text_export.h"

#include <array>

#include "core/code_page.h"

namespace qb::rich {

namespace {

// Indexed by byte value, so lookups cast to unsigned char first: where char is signed, bytes such
// as 0xA0 would give a negative index.
constexpr std::array<bool, 256> kWordDelimiters = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view(" .;,:(){}\"/\\<>!?[]-+*=\x91\x92\x93\x94\xA0"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

}  // namespace

bool isWordDelimiter(unsigned char c) {
    return kWordDelimiters[c];
}

bool splitWords(std::string_view bytes, const std::function<bool(std::string_view)>& word) {
    static constexpr std::array<bool, 256> kEveryByte = [] {
        std::array<bool, 256> table{};
        table.fill(true);
        return table;
    }();
    return splitWordsStartingWith(bytes, kEveryByte, word);
}

// Returns false only when the callback did; running out of bytes, even without a single word,
// gives true. A word whose first byte is not admitted is passed over silently: with only 'b' set
// in firstBytes, "red, blue" delivers just "blue".
bool splitWordsStartingWith(std::string_view bytes, const std::array<bool, 256>& firstBytes,
                            const std::function<bool(std::string_view)>& word) {
    const auto delimits = [](char c) { return kWordDelimiters[static_cast<unsigned char>(c)]; };
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        if (delimits(bytes[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < size && !delimits(bytes[i])) ++i;
        if (firstBytes[static_cast<unsigned char>(bytes[start])] &&
            !word(bytes.substr(start, i - start)))
            return false;
    }
    return true;
}

namespace {

// Visits cells and notes at the place where they occur, and passes a false result up through each
// level of recursion so that the outermost loop stops too. Each text item is delivered separately,
// so a word whose letters lie in two items arrives as two pieces.
bool wordTextsOf(const Document& doc, const StyleSheet& styles,
                 const std::function<bool(std::string_view)>& text) {
    for (const auto& item : doc.items) {
        if (const Table* table = item.table()) {
            for (const auto& cell : table->cells)
                if (!wordTextsOf(*cell.document, styles, text)) return false;
            continue;
        }
        if (const Note* note = item.note()) {
            if (note->document && !wordTextsOf(*note->document, styles, text)) return false;
            continue;
        }
        if (!item.isText()) continue;
        const TextStyle& style = styles.textStyle(item.styleNo);
        // Charset 2 is the Windows symbol charset, whose characters stand for pictures rather than
        // letters.
        if (style.charset == 2) continue;
        if (!text(encodeCodePage(item.text().text, codePageOfCharset(style.charset)))) return false;
    }
    return true;
}

// Control characters count as blank as well, so trimming also removes tabs and line breaks.
bool isBlank(char16_t c) {
    return c <= u' ';
}

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::u16string utf16(const std::string& utf8) {
    return utf8ToUtf16(utf8);
}

// Appends the text an item shows, for the exports that join items; text is appended
// where it lies, without a copy of its own.
void appendShownText(const Item& item, std::u16string& out) {
    if (item.isText())
        out += item.text().text;
    else if (item.kind() == ItemKind::Tab)
        out += u'\t';
    else if (auto* marker = std::get_if<ListMarker>(&item.payload))
        out.append(marker->text).append(u" ");
    else if (const Label* label = item.label())
        out += utf16(label->text);
}

// Call document() first and notes() after it: the first call writes the body and queues the notes
// it meets, the second writes the queue. The queue holds plain pointers, so the source document
// must stay alive and unchanged in between.
class PlainTextWriter {
public:
    explicit PlainTextWriter(std::u16string& out) : out_(out) {}

    void document(const Document& doc) {
        // Local to each call, so a cell or a note starts without a line break of its own even if
        // its first item starts a paragraph.
        bool first = true;
        for (const auto& item : doc.items) {
            if (!first && (item.startsParagraph || item.startsLine)) out_ += u"\r\n";
            first = false;
            if (const Table* t = item.table())
                table(*t);
            else
                appendShownText(item, out_);
            if (const Note* note = item.note(); note && note->document)
                (item.kind() == ItemKind::Footnote ? footnotes_ : endnotes_).push_back(note);
        }
    }

    // Footnotes, then endnotes, each on a line of its own after the text, as the page
    // shows them; notes inside notes follow the others.
    void notes() {
        // Writing a note can queue further notes on the list being walked. The loop therefore goes
        // by index and reads the size anew each time; iterators would be invalidated when the
        // vector grows.
        for (auto* list : {&footnotes_, &endnotes_})
            for (size_t i = 0; i < list->size(); ++i) {
                out_ += u"\r\n";
                document(*(*list)[i]->document);
            }
    }

private:
    std::u16string& out_;
    std::vector<const Note*> footnotes_, endnotes_;

    void table(const Table& t) {
        std::u16string rowSeparator = utf16(t.textRowSeparator);
        std::u16string colSeparator = utf16(t.textColSeparator);
        int row = -1;
        for (const auto& cell : t.cells) {
            // The starting row of -1 keeps a separator from preceding the first cell. Cells in
            // rows 0, 0, 1 come out as first cell, column separator, second cell, row separator,
            // third cell.
            if (row >= 0) out_ += cell.row != row ? rowSeparator : colSeparator;
            row = cell.row;
            document(*cell.document);
        }
    }
};

bool holdsCheckpoint(const Document& doc, std::string_view name) {
    for (const auto& item : doc.items) {
        if (item.checkpoint && item.checkpoint->name == name) return true;
        if (const Table* table = item.table())
            for (const auto& cell : table->cells)
                if (holdsCheckpoint(*cell.document, name)) return true;
    }
    return false;
}

}  // namespace

void enumerateWords(const Document& document, const StyleSheet& styles,
                    const std::function<bool(std::string_view word)>& word) {
    wordTextsOf(document, styles,
                [&word](std::string_view text) { return splitWords(text, word); });
}

void enumerateWordTexts(const Document& document, const StyleSheet& styles,
                        const std::function<bool(std::string_view text)>& text) {
    wordTextsOf(document, styles, text);
}

// Words are runs of ASCII letters, apostrophes and hyphens, so digits alone count as nothing.
int CountWords(std::u16string_view text) {
    int count = 0;
    bool inWord = false;
    for (char16_t c : text) {
        bool letter =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'\'' || c == u'-';
        if (letter) {
            if (!inWord) ++count;
            inWord = true;
        } else {
            // A backslash pretends that a word is already running, so the letters after it are not
            // counted: "one \par two" gives 2.
            inWord = c == u'\\';
        }
    }
    return count;
}

DocumentCounts countDocument(const Document& document, const StyleSheet& styles) {
    DocumentCounts counts;
    for (const auto& item : document.items) {
        if (item.startsParagraph) ++counts.paragraphs;
        if (!item.isText()) continue;
        // Blanks at both ends of each item are left out of the character count, inner ones are
        // kept: " ab c " adds 4.
        std::u16string_view t = trimmed(item.text().text);
        counts.words += CountWords(t);
        counts.characters += static_cast<int>(t.size());
        if (styles.textStyle(item.styleNo).jump) ++counts.hyperlinks;
    }
    return counts;
}

std::u16string plainText(const Document& document) {
    std::u16string out;
    plainTextInto(document, out);
    return out;
}

void plainTextInto(const Document& document, std::u16string& out) {
    out.clear();
    PlainTextWriter writer(out);
    writer.document(document);
    writer.notes();
}

// Items on the same line are joined with a space, unlike in plainText, which puts them directly
// together. Tables add no cell text here.
std::u16string annotationText(const Document& document) {
    std::u16string out;
    bool first = true;
    for (const auto& item : document.items) {
        if (!first) out += item.startsParagraph || item.startsLine ? u"\r\n" : u" ";
        first = false;
        appendShownText(item, out);
    }
    return out;
}

// A checkpoint inside a table yields the index of the top-level item that holds the table. A match
// on the end checkpoint yields items.size(), so the result must be checked before it is used to
// index items.
std::optional<size_t> findCheckpoint(const Document& document, std::string_view name) {
    for (size_t i = 0; i < document.items.size(); ++i) {
        const Item& item = document.items[i];
        if (item.checkpoint && item.checkpoint->name == name) return i;
        if (const Table* table = item.table())
            for (const auto& cell : table->cells)
                if (holdsCheckpoint(*cell.document, name)) return i;
    }
    if (document.endCheckpoint && document.endCheckpoint->name == name)
        return document.items.size();
    return std::nullopt;
}

bool isLink(const Item& item, const StyleSheet& styles) {
    if (item.kind() == ItemKind::HotPicture || item.kind() == ItemKind::Hotspot) return true;
    return item.isText() && styles.textStyle(item.styleNo).jump;
}

// The tag takes precedence, and a text item without one uses its own text as the target. Other
// items without a tag give an empty string.
std::string linkTarget(const Item& item) {
    if (!item.tag().empty() || !item.isText()) return item.tag();
    return utf16ToUtf8(item.text().text);
}

}  // namespace qb::rich
