#pragma once

#include <cstdint>

// Codes books store for the format of a note's content. The pictures library reads
// them without the book core, so they live here.
namespace qb {

// `ContentFormat` of a rich-text note; any other value is plain RVF.
inline constexpr int32_t kContentPackedRvf = 25;
inline constexpr int32_t kContentRtf = 35;

// `ImageFormat` of a doodle note; any other value shows nothing.
inline constexpr int32_t kPictureBmp = 100;
inline constexpr int32_t kPictureJpeg = 101;
inline constexpr int32_t kPicturePng = 102;
inline constexpr int32_t kPictureGif = 103;
inline constexpr int32_t kPicturePsd = 110;
inline constexpr int32_t kPicturePsp = 111;

}  // namespace qb
