#pragma once

#include <cstddef>
#include <cstdint>

// Hard limits that keep hostile files from exhausting memory or the stack. Every core
// takes its limits from here, so fuzzing and reviews have one place to look.
namespace qb::limits {

// Depth of the note tree; a deeper note is refused rather than recursing without end.
inline constexpr int kMaxTreeDepth = 4096;
// Nesting of component-stream objects and collections.
inline constexpr int kMaxObjectNesting = 256;
// Nesting of RTF groups and of rich-text documents inside table cells.
inline constexpr int kMaxRtfGroupDepth = 1024;
inline constexpr int kMaxTableNesting = 64;
// Pixels of a doodle picture (a 16384 x 16384 picture, 1 GiB of pixels).
inline constexpr int64_t kMaxDoodlePixels = int64_t{1} << 28;
// Items of one rich-text document, and slots of one table's cell grid.
inline constexpr size_t kMaxRichTextItems = size_t{1} << 22;
inline constexpr int64_t kMaxTableSlots = int64_t{1} << 20;
// Whatever a single unpacked stream may grow to, and how many times its packed size: zlib
// packs a run of one byte about a thousand to one, so a few megabytes of small blocks could
// otherwise unpack to gigabytes. Content packed smaller than the allowance may unpack to
// the allowance whatever its ratio, so that a short note of such runs still opens.
inline constexpr size_t kMaxUnpackedSize = size_t{1} << 28;
inline constexpr size_t kMaxUnpackRatio = 256;
inline constexpr size_t kUnpackAllowance = size_t{1} << 20;
// Pictures: the side and the area a decoded picture (or one of its layers) may have.
inline constexpr int kMaxPictureSide = 30000;
inline constexpr int64_t kMaxPicturePixels = 40'000'000;
// Layers composited from one layered picture.
inline constexpr int kMaxPictureLayers = 1000;
// All layers of one picture together, so that many large layers cannot stall a decode.
inline constexpr int64_t kMaxPictureLayerPixels = 4 * kMaxPicturePixels;
// Device-context states a metafile may save without restoring them.
inline constexpr size_t kMaxMetafileSavedStates = 1024;
// Characters of a title filter: each key looks for its words in every note name, and
// the longest word bounds what one look can cost on a name that nearly holds it.
inline constexpr size_t kMaxTitleFilterChars = 256;
// Note contents an open book keeps read from its file for the notes shown and searched
// last; a larger content is read for its reader alone.
inline constexpr size_t kContentCacheBytes = size_t{32} << 20;

}  // namespace qb::limits
