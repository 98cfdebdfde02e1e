#pragma once

#include <set>
#include <string>
#include <string_view>

// File names of the site's pages, made from note titles: safe on every file system and
// in every URL, never "..", never a folder, and never the same for two notes.
namespace qb::convert {

class PageNames {
public:
    // Names the site writes itself ("index", "search", ...) are taken from the start.
    PageNames();

    // A new name (without extension) for a note titled `title`: lower-case ASCII letters,
    // digits and single hyphens, at most 48 characters; "note-<id>" when the title has
    // none of them. A name already given gets "-2", "-3", ... appended.
    std::string name(std::u16string_view title, int32_t noteId);

private:
    std::set<std::string> taken_;
};

}  // namespace qb::convert
