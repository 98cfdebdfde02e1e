#include "pictures/emf_svg.h"

#include <emf2svg.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "pictures/argb_image.h"

// The header and the record sizes are strict: the converter trusts them. A file that
// ends without its end-of-file record is shown as far as its whole records go.
namespace qb {
namespace {

constexpr uint32_t kHeaderRecord = 1;
constexpr uint32_t kEofRecord = 14;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kMinHeaderSize = 88;
constexpr int kSignatureOffset = 40;
constexpr int kBytesOffset = 48;
constexpr int kRecordsOffset = 52;
constexpr double kHundredthsMmPerInch = 2540.0;

struct Box {
    int64_t left, top, right, bottom;
};

Box readBox(ByteReader& r, const char* what) {
    Box b;
    b.left = r.i32(what);
    b.top = r.i32(what);
    b.right = r.i32(what);
    b.bottom = r.i32(what);
    return b;
}

// The frame is in hundredths of a millimetre; without a usable one, the bounds in
// device pixels (both inclusive) stand in for it.
void sizeFromHeader(ByteReader& r, EmfSvg& out) {
    Box bounds = readBox(r, "the bounds");
    Box frame = readBox(r, "the frame");
    int64_t width = std::llround((frame.right - frame.left) * 96 / kHundredthsMmPerInch);
    int64_t height = std::llround((frame.bottom - frame.top) * 96 / kHundredthsMmPerInch);
    if (width <= 0 || height <= 0) {
        width = bounds.right - bounds.left + 1;
        height = bounds.bottom - bounds.top + 1;
    }
    checkPictureSize(width, height, 8, "the metafile");
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
}

// Whole records up to the end-of-file record, one added when the file was cut, and the
// header's byte and record counts made to match.
std::vector<uint8_t> wholeRecords(std::span<const uint8_t> data) {
    ByteReader r(data);
    int64_t end = 0;
    uint32_t count = 0;
    bool ended = false;
    while (!ended && r.remaining() >= 8) {
        int64_t start = r.position();
        uint32_t type = r.u32("a record type");
        uint32_t size = r.u32("a record size");
        if (size < 8 || size % 4 != 0)
            throw Error(ErrorCode::Inconsistent, start, "a metafile record has an impossible size");
        if (size > r.size() - start) break;
        r.seek(start + size, "a record");
        end = r.position();
        ++count;
        ended = type == kEofRecord;
    }
    ByteWriter records;
    records.bytes(data.first(static_cast<size_t>(end)));
    if (!ended) {
        for (uint32_t value : {kEofRecord, 20u, 0u, 16u, 20u}) records.u32(value);
        ++count;
    }
    records.patchI32(kBytesOffset, static_cast<int32_t>(records.size()));
    records.patchI32(kRecordsOffset, static_cast<int32_t>(count));
    return records.take();
}

std::string convert(std::vector<uint8_t>& records) {
    // No namespace prefix: the converter would keep a copy of it that it never frees.
    generatorOptions options{};
    options.svgDelimiter = true;
    options.emfplus = true;
    char* svg = nullptr;
    size_t length = 0;
    int converted =
        emf2svg(reinterpret_cast<char*>(records.data()), records.size(), &svg, &length, &options);
    std::unique_ptr<char, decltype(&std::free)> owned(svg, &std::free);
    if (!converted || !svg)
        throw Error(ErrorCode::Unsupported, -1, "the metafile converter cannot read the picture");
    return std::string(svg, length);
}

}  // namespace

bool looksLikeEmf(std::span<const uint8_t> data) {
    // A header cut before its signature still counts, so that it is reported as cut.
    if (data.size() < 4) return false;
    ByteReader r(data);
    if (r.u32("the header type") != kHeaderRecord) return false;
    if (data.size() < kSignatureOffset + 4) return true;
    r.seek(kSignatureOffset, "the signature");
    return r.u32("the signature") == kSignature;
}

EmfSvg convertEmfToSvg(std::span<const uint8_t> data) {
    ByteReader r(data);
    if (r.u32("the header type") != kHeaderRecord)
        throw Error(ErrorCode::NotAPicture, 0, "not an enhanced metafile");
    uint32_t headerSize = r.u32("the header size");
    EmfSvg out;
    sizeFromHeader(r, out);
    if (r.u32("the signature") != kSignature)
        throw Error(ErrorCode::NotAPicture, kSignatureOffset, "not an enhanced metafile");
    if (headerSize < kMinHeaderSize || headerSize > data.size())
        throw Error(ErrorCode::Truncated, 4, "the metafile header is cut");
    std::vector<uint8_t> records = wholeRecords(data);
    out.svg = convert(records);
    return out;
}

}  // namespace qb
