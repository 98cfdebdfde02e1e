/*
 * Packs content into independent blocks and unpacks it again under a limit on the output. Pack
 * stores each piece deflated or raw, whichever is smaller, and the header's sign tells
 * unpackBlocks which it was. Failures are thrown inside and become a Result at Unpack;
 * UnpackContent tests the first bytes with LooksPacked, calls Unpack, and turns an error into a
 * diagnostic.
 */
#include "book/packed_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "core/limits.h"

namespace qb {

namespace {

// Selectors 0, 2 and 3 run from smallest output to fastest, against the direction of zlib's own
// levels; 1 and any unlisted value take the default.
int zlibLevel(uint8_t selector) {
    switch (selector) {
        case 0:
            return 9;
        case 2:
            return 5;
        case 3:
            return 1;
        default:
            return Z_DEFAULT_COMPRESSION;
    }
}

[[noreturn]] void cannotUncompress(int64_t offset) {
    throw Error(ErrorCode::Inconsistent, offset, "Cannot Uncompress.");
}

// Inflates one block, which must be a whole zlib stream of at most `capacity` bytes.
size_t inflateBlock(std::span<const uint8_t> in, uint8_t* out, size_t capacity, int64_t offset) {
    // Zeroed because inflateInit reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) cannotUncompress(offset);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    // All input and output space is given at once, so a single call must reach Z_STREAM_END. A
    // stream cut short, or one needing more than `capacity`, returns another code.
    int rc = inflate(&z, Z_FINISH);
    size_t produced = capacity - z.avail_out;
    // Runs before the result is tested, so the inflate state is freed on the throwing path too.
    inflateEnd(&z);
    if (rc != Z_STREAM_END) cannotUncompress(offset);
    return produced;
}

}  // namespace

std::vector<uint8_t> TCompAlgo_Zip::Pack(std::span<const uint8_t> source) {
    ByteWriter out;
    std::vector<uint8_t> packed(BlockSize);
    for (size_t at = 0; at < source.size(); at += BlockSize) {
        auto chunk = source.subspan(at, std::min<size_t>(BlockSize, source.size() - at));
        // Holds the buffer's capacity going in and the packed length coming out, so it is set
        // again for each block.
        uLongf packedSize = BlockSize;
        int rc = compress2(packed.data(), &packedSize, chunk.data(), chunk.size(),
                           zlibLevel(LevelSelector));
        // A 65536-byte chunk that packs to 20000 gets header 20000; a 100-byte chunk that packs to
        // 108 is stored raw under header -100. A chunk that outgrows the buffer makes compress2
        // fail and is stored raw as well.
        if (rc == Z_OK && packedSize < chunk.size()) {
            out.i32(static_cast<int32_t>(packedSize));
            out.bytes({packed.data(), packedSize});
        } else {
            out.i32(-static_cast<int32_t>(chunk.size()));
            out.bytes(chunk);
        }
    }
    return out.take();
}

size_t UnpackedSizeAllowed(size_t packedSize) {
    // Comparing against the quotient first means the product is computed only when it cannot pass
    // kMaxUnpackedSize, so it cannot overflow.
    const size_t byRatio = packedSize > limits::kMaxUnpackedSize / limits::kMaxUnpackRatio
                               ? limits::kMaxUnpackedSize
                               : packedSize * limits::kMaxUnpackRatio;
    return std::clamp(byRatio, limits::kUnpackAllowance, limits::kMaxUnpackedSize);
}

// Throws on the first block it cannot read, and before a block's output would take the
// whole past what content of this packed size may unpack to.
static std::vector<uint8_t> unpackBlocks(std::span<const uint8_t> source) {
    constexpr int32_t BlockSize = TCompAlgo_Zip::BlockSize;
    const size_t allowed = UnpackedSizeAllowed(source.size());
    ByteReader in(source);
    std::vector<uint8_t> out;
    std::array<uint8_t, BlockSize> block;
    auto append = [&](std::span<const uint8_t> part, int64_t headerAt) {
        // `out` never grows past `allowed`, so this subtraction cannot wrap.
        if (part.size() > allowed - out.size())
            throw Error(ErrorCode::LimitExceeded, headerAt,
                        "the content unpacks to more than " + std::to_string(allowed) +
                            " bytes, the most " + std::to_string(source.size()) +
                            " packed bytes may unpack to");
        out.insert(out.end(), part.begin(), part.end());
    };
    while (!in.atEnd()) {
        const int64_t headerAt = in.position();
        int64_t header = in.i32("a packed block header");
        // Held in 64 bits so that negating the lowest int32 does not overflow; the size check then
        // rejects it.
        int64_t length = header < 0 ? -header : header;
        if (length > BlockSize) cannotUncompress(headerAt);
        auto data = in.view(length, "a packed block");
        if (header >= 0) {
            // The view has already moved the reader past the block, so subtracting `length` gives
            // the offset of its data. A header of 0 also lands here and fails, as no bytes make no
            // zlib stream.
            size_t n = inflateBlock(data, block.data(), block.size(), in.position() - length);
            append({block.data(), n}, headerAt);
        } else {
            append(data, headerAt);
        }
    }
    return out;
}

Result<std::vector<uint8_t>> TCompAlgo_Zip::Unpack(std::span<const uint8_t> source) {
    return catchError([&] { return unpackBlocks(source); });
}

bool LooksPacked(std::span<const uint8_t> stream) {
    // The size test guards both indexes. Content of two bytes or fewer counts as packed; empty
    // content then unpacks to nothing, without a diagnostic.
    return !(stream.size() > 2 && stream[0] == '-' && stream[1] == '8');
}

UnpackedContent UnpackContent(std::span<const uint8_t> source) {
    UnpackedContent content;
    if (!LooksPacked(source)) {
        content.bytes.assign(source.begin(), source.end());
        return content;
    }
    Result<std::vector<uint8_t>> unpacked = TCompAlgo_Zip().Unpack(source);
    if (unpacked) {
        content.bytes = std::move(unpacked).value();
        return content;
    }
    const Error& why = unpacked.error();
    // The stored bytes of content that unpacks too far are blocks that did inflate: read
    // as a document they would only be more damage.
    if (why.code() == ErrorCode::LimitExceeded) {
        content.diagnostics.push_back(
            {why.code(), "The packed content is left out: " + why.detail(), why.offset()});
        return content;
    }
    // The whole source is handed on, even when its first blocks did inflate: Unpack gives no
    // partial output.
    content.bytes.assign(source.begin(), source.end());
    content.diagnostics.push_back(
        {why.code(), "The packed content does not unpack, so it is read as stored: " + why.detail(),
         why.offset()});
    return content;
}

}  // namespace qb
