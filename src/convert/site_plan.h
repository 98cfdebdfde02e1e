#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/book.h"

// Which notes of a book become pages, and under which file names: decided once, before
// any page is written, so that links and contents can point at pages still to come.
namespace qb::convert {

// The note's name as pages, contents and packages show it: a note without a name still
// needs words to be linked and titled by.
std::u16string shownName(const NoteNode& node);

class SitePlan {
public:
    // Every note for which `included` answers true gets a page named after its title, with
    // `extension` (".html" or ".xhtml"), in tree order. Throws Error (LimitExceeded) when
    // the names do not fit one buffer.
    SitePlan(const Book& book, std::string_view extension,
             const std::function<bool(const NoteNode&)>& included);

    // The page file of `node`, or nothing when the note is left out. The text lives as
    // long as the plan.
    std::optional<std::string_view> fileOf(const NoteNode& node) const;

    // Where links lead: the first rich-text note with this identifier, and the first note
    // (of any kind) whose name equals `lowerName` in ASCII lower case. nullptr: none.
    const NoteNode* findRichTextNote(int32_t noteId) const;
    const NoteNode* findNoteByName(std::u16string_view lowerName) const;

private:
    // The plan lives through the whole conversion, so it holds a few bytes per note: the
    // file names in one buffer, and sorted arrays instead of maps.
    struct Page {
        const NoteNode* node;
        uint32_t start;  // in fileNames_
        uint32_t length;
    };
    std::string fileNames_;
    std::vector<Page> pages_;                    // by node address
    std::vector<const NoteNode*> richTextById_;  // by identifier, then in tree order
    std::vector<const NoteNode*> byLowerName_;   // by name in ASCII lower case, then in tree order
};

}  // namespace qb::convert
