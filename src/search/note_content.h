#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "book/note_record.h"

namespace qb::search {

// What the searches need of the rich-text core: a rich-text note's content loaded (the
// note's ContentFormat says how) into a document, then either its words or its plain
// text. Both throw qb::Error when the content cannot be loaded.
class NoteContentReader {
public:
    virtual ~NoteContentReader() = default;

    // Calls onWord for every word of the document in order, each as 8-bit text in the
    // code page of its text's font; no word spans two text items and text in symbol
    // fonts delivers none.
    virtual void enumerateWords(const TNoteRecord& note,
                                const std::function<void(std::string_view word)>& onWord) = 0;
    // The document as Unicode plain text, paragraphs on lines of their own, no wrapping.
    virtual std::u16string plainText(const TNoteRecord& note) = 0;
    // The same into a buffer the caller reuses from note to note, so that a reader that
    // can fill it in place spares reading many notes the fresh memory of each text.
    virtual void plainTextInto(const TNoteRecord& note, std::u16string& out) {
        out = plainText(note);
    }
    // Both of the above, the words as pieces of 8-bit text that split into them at the
    // word delimiters (rich::splitWords), so that a caller that wants a few words need not
    // take every one; a reader that can loads the content once for them. A word given
    // whole is such a piece.
    virtual void wordTextsAndPlainTextInto(const TNoteRecord& note,
                                           const std::function<void(std::string_view text)>& onText,
                                           std::u16string& out) {
        enumerateWords(note, onText);
        plainTextInto(note, out);
    }
};

}  // namespace qb::search
