#pragma once

#include <cstdint>
#include <span>

namespace qb {

// Finds the TIFF preview a DOS-binary EPS file carries beside its PostScript, so that
// the picture can be shown without running an interpreter. The span points into `data`.
// Throws Error: NotABook without the binary header, Unsupported when the file has no
// TIFF preview, Truncated when the preview lies beyond the end.
std::span<const uint8_t> findEpsTiffPreview(std::span<const uint8_t> data);

}  // namespace qb
