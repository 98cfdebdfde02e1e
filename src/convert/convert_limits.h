#pragma once

#include <cstddef>
#include <cstdint>

// The converter's limits, in one place: what a hostile book may make a conversion write.
namespace qb::convert::limits {

// Every page carries contents; they list at most this many notes of one level and the
// path's last few levels below the top, each name cut short, so that a page costs the same
// whatever the shape of the book (the title page lists every note once).
inline constexpr size_t kContentsNotesPerLevel = 12;
inline constexpr size_t kContentsLevels = 6;
inline constexpr size_t kContentsNameLength = 80;  // UTF-16 units
// Books of at most this many notes list the whole contents on every page.
inline constexpr size_t kWholeContentsNotes = 48;

// What a conversion may write, as a multiple of the book's size, counting a smaller book
// as this size: a hostile book must not fill the disk. qbtool's --max-growth changes it.
inline constexpr uint64_t kConvertGrowth = 200;
inline constexpr uint64_t kConvertSmallestBook = uint64_t{1} << 20;

}  // namespace qb::convert::limits
