#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "richtext/document.h"
#include "richtext/style_sheet.h"

// What the reader takes out of a document as text: words for the word index, plain
// text for the scan search and snippets, counts for the document information, the
// text of an annotation's balloon, and the place of a named checkpoint.
namespace qb::rich {

// Calls `word` for every word of every text item, table cells and footnote and endnote
// texts included (headers and footers are not), in document order. Items of a symbol-font style are
// skipped; a word never spans two items; each word is 8-bit text in the code page of its item's
// character set. Stops when `word` answers false.
void enumerateWords(const Document& document, const StyleSheet& styles,
                    const std::function<bool(std::string_view word)>& word);
// The texts enumerateWords() splits into words, one per item, as 8-bit text: for a caller
// that wants only some of the words (see splitWordsStartingWith). Stops when `text`
// answers false.
void enumerateWordTexts(const Document& document, const StyleSheet& styles,
                        const std::function<bool(std::string_view text)>& text);
// Splits 8-bit text into words at the same delimiters, for text that is not a document
// (a note's name) but must be read into the same words. Stops when `word` answers false,
// and answers false then.
bool splitWords(std::string_view bytes, const std::function<bool(std::string_view word)>& word);
// The same, calling `word` only for the words whose first byte `firstBytes` holds.
bool splitWordsStartingWith(std::string_view bytes, const std::array<bool, 256>& firstBytes,
                            const std::function<bool(std::string_view word)>& word);
// Whether the byte ends a word in the 8-bit text enumerateWords() and splitWords() read.
bool isWordDelimiter(unsigned char c);

// Words as the document information counts them: runs that start with a letter A-Z or
// a-z, an apostrophe or a hyphen; a backslash joins a run without starting one.
int CountWords(std::u16string_view text);

struct DocumentCounts {
    int paragraphs = 0;
    int words = 0;
    int characters = 0;
    int hyperlinks = 0;
};
// Over the top level only, as the document information dialog counts.
DocumentCounts countDocument(const Document& document, const StyleSheet& styles);

// The document as plain text with no line width: paragraphs and soft line breaks end in
// CR LF, tabs are tab characters, table cells and rows are joined with the table's
// separators, labels and list markers give their text. The texts of footnotes, then of
// endnotes, follow the document, each note starting a line; headers and footers are
// left out.
std::u16string plainText(const Document& document);
// The same into a buffer the caller reuses from document to document: `out` is replaced.
void plainTextInto(const Document& document, std::u16string& out);

// The items' texts joined by a space, or by CR LF where an item starts a new line.
std::u16string annotationText(const Document& document);

// The top-level item that holds the checkpoint `name` (directly or in a table cell);
// the item count for the end-of-document checkpoint; nothing when no checkpoint has it.
std::optional<size_t> findCheckpoint(const Document& document, std::string_view name);

// The target of a link item: its tag, or, when the tag is empty, its text (UTF-8).
std::string linkTarget(const Item& item);
// Text of a jump style, a hot picture or a hotspot.
bool isLink(const Item& item, const StyleSheet& styles);

}  // namespace qb::rich
