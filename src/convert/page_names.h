#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // Books hold hundreds of thousands of notes: the names given sit in one buffer, each
    // ended by '\0', and an open-addressing table holds where each starts (plus one, so
    // that 0 marks a free slot).
    std::string given_;
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
    // For each stem given twice, the suffix to try next: names once given stay given, so
    // a book of thousands of notes of one title names each in one step, not in a walk
    // over every suffix before it.
    std::unordered_map<std::string, int> nextSuffix_;

    // Gives `name` unless it was given before; false when it was.
    bool take(std::string_view name);
    std::string_view givenAt(uint32_t slot) const;
    void grow();
};

}  // namespace qb::convert
