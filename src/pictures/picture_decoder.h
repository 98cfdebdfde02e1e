#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/result.h"

namespace qb {

// Picture format codes of note records and their callers.
enum PictureFormat : int {
    kPictureBmp = 100,
    kPictureJpeg = 101,
    kPicturePng = 102,
    kPictureGif = 103,  // the first frame
    kPicturePsd = 110,
    kPicturePsp = 111,
};

// Decodes `stream` as the picture format `code` names, into a 32-bit image (ARGB32 or
// RGB32). Gives nothing (an empty optional) when the stream is empty or the code names
// no picture format; an error naming the format and the fault when the bytes do not
// decode. Never throws.
Result<std::optional<QImage>> DecodePicture(int code, std::span<const uint8_t> stream);

// Decodes a picture that a rich-text document or a drawing stores under the name of
// its picture class ("TPNGObject", "TJPEGImage", "TPSDGraphic", ...). Classes without a
// decoder here (metafiles and a few rare formats) and EPS files without a TIFF preview
// give Error(Unsupported). Never throws.
Result<QImage> decodePictureOfClass(std::string_view className, std::span<const uint8_t> stream);

}  // namespace qb
