#pragma once

#include <cstdint>
#include <span>

#include "core/result.h"

namespace qb {

// Finds the TIFF preview a DOS-binary EPS file carries beside its PostScript, so that
// the picture can be shown without running an interpreter. The span points into `data`.
// Gives Error: Unsupported without the binary header (PostScript is not interpreted) or
// without a TIFF preview, Truncated when the preview lies beyond the end.
Result<std::span<const uint8_t>> findEpsTiffPreview(std::span<const uint8_t> data);

}  // namespace qb
