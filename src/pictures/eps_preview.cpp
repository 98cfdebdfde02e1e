/*
 * Cuts the embedded TIFF picture out of an EPS file by following the offset and length in its
 * binary header, without copying.
 */
#include "pictures/eps_preview.h"

#include "core/byte_reader.h"
#include "core/error.h"

namespace qb {

namespace {
constexpr uint32_t kBinaryEpsMagic = 0xC6D3D0C5;
}

Result<std::span<const uint8_t>> findEpsTiffPreview(std::span<const uint8_t> data) {
    return catchError([&] {
        ByteReader r(data);
        if (r.remaining() < 4 || r.u32("the EPS header") != kBinaryEpsMagic)
            throw Error(ErrorCode::Unsupported, 0,
                        "the EPS picture has no preview (PostScript is not interpreted)");
        r.skip(16, "the PostScript and metafile sections");
        uint32_t offset = r.u32("the preview offset");
        uint32_t length = r.u32("the preview length");
        if (offset == 0 || length == 0)
            throw Error(ErrorCode::Unsupported, 20, "the EPS picture has no TIFF preview");
        // The seek and the length check come first because subspan itself checks nothing, and a
        // range past the end would be undefined.
        r.seek(offset, "the TIFF preview");
        r.require(length, "the TIFF preview");
        return data.subspan(offset, length);
    });
}

}  // namespace qb
