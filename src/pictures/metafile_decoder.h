#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <span>

#include "core/result.h"

namespace qb {

// True when `data` starts like a Windows metafile (placeable or not) or an enhanced one.
bool isMetafile(std::span<const uint8_t> data);

// Draws a metafile (WMF, placeable WMF or EMF) into a picture of `size`, or, when `size`
// is not valid, of the metafile's own size: a placeable header's frame in its units per
// inch, an enhanced metafile's frame in hundredths of a millimetre, both at 96 dpi. Where
// the metafile draws nothing the picture is transparent. An error says why the bytes
// could not be drawn (not a metafile, cut, damaged, too large). Never throws.
Result<QImage> decodeMetafile(std::span<const uint8_t> data, QSize size = {});

}  // namespace qb
