#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/format_codes.h"
#include "core/result.h"

namespace qb {

// Decodes `stream` as the picture format `code` names (kPictureBmp, kPictureJpeg,
// kPicturePng, kPictureGif: its first frame, kPicturePsd, kPicturePsp) into a 32-bit
// image (ARGB32 or RGB32). Gives nothing (an empty optional) when the stream is empty
// or the code names no picture format; an error naming the format and the fault when
// the bytes do not decode. Never throws.
Result<std::optional<QImage>> DecodePicture(int code, std::span<const uint8_t> stream);

// Decodes a picture that a rich-text document or a drawing stores under the name of
// its picture class ("TPNGObject", "TJPEGImage", "TPSDGraphic", "TMetafile", ...). Classes
// without a decoder here (a few rare formats) and EPS files without a TIFF preview give
// Error(Unsupported). Never throws.
Result<QImage> decodePictureOfClass(std::string_view className, std::span<const uint8_t> stream);

}  // namespace qb
