#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // `extension` (".html" or ".xhtml"), in tree order.
    SitePlan(const Book& book, std::string_view extension,
             const std::function<bool(const NoteNode&)>& included);

    // The page file of `node`, or nullptr when the note is left out.
    const std::string* fileOf(const NoteNode& node) const;
    // Pages in tree order.
    const std::vector<const NoteNode*>& pages() const { return pages_; }

    // Where links lead: the first rich-text note with this identifier, and the first note
    // (of any kind) whose name equals `lowerName` in ASCII lower case. nullptr: none.
    const NoteNode* findRichTextNote(int32_t noteId) const;
    const NoteNode* findNoteByName(const std::u16string& lowerName) const;

private:
    std::vector<const NoteNode*> pages_;
    std::unordered_map<const NoteNode*, std::string> files_;
    std::unordered_map<int32_t, const NoteNode*> richTextById_;
    std::unordered_map<std::u16string, const NoteNode*> byLowerName_;
};

}  // namespace qb::convert
