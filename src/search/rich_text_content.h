#pragma once

#include "search/note_content.h"

namespace qb::search {

// The note-content reader over the rich-text core: each call loads the note's content
// into a fresh document with the hidden editor's style sheet, as the reader's hidden
// editor does, and takes its words or its plain text.
class RichTextContentReader : public NoteContentReader {
public:
    void enumerateWords(const TNoteRecord& note,
                        const std::function<void(std::string_view word)>& onWord) override;
    std::u16string plainText(const TNoteRecord& note) override;
    void plainTextInto(const TNoteRecord& note, std::u16string& out) override;
    void wordTextsAndPlainTextInto(const TNoteRecord& note,
                                   const std::function<void(std::string_view text)>& onText,
                                   std::u16string& out) override;
};

}  // namespace qb::search
