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
    z_stream z{};
    if (inflateInit(&z) != Z_OK) cannotUncompress(offset);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    int rc = inflate(&z, Z_FINISH);
    size_t produced = capacity - z.avail_out;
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
        uLongf packedSize = BlockSize;
        int rc = compress2(packed.data(), &packedSize, chunk.data(), chunk.size(),
                           zlibLevel(LevelSelector));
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

// Throws on the first block it cannot read.
static std::vector<uint8_t> unpackBlocks(std::span<const uint8_t> source) {
    constexpr int32_t BlockSize = TCompAlgo_Zip::BlockSize;
    ByteReader in(source);
    std::vector<uint8_t> out;
    std::array<uint8_t, BlockSize> block;
    while (!in.atEnd()) {
        int64_t header = in.i32("a packed block header");
        int64_t length = header < 0 ? -header : header;
        if (length > BlockSize) cannotUncompress(in.position() - 4);
        auto data = in.view(length, "a packed block");
        if (header >= 0) {
            size_t n = inflateBlock(data, block.data(), block.size(), in.position() - length);
            out.insert(out.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(n));
        } else {
            out.insert(out.end(), data.begin(), data.end());
        }
        if (out.size() > limits::kMaxUnpackedSize)
            throw Error(ErrorCode::LimitExceeded, in.position(), "unpacked content is too large");
    }
    return out;
}

Result<std::vector<uint8_t>> TCompAlgo_Zip::Unpack(std::span<const uint8_t> source) {
    return catchError([&] { return unpackBlocks(source); });
}

bool LooksPacked(std::span<const uint8_t> stream) {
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
    content.bytes.assign(source.begin(), source.end());
    const Error& why = unpacked.error();
    content.diagnostics.push_back(
        {why.code(), "The packed content does not unpack, so it is read as stored: " + why.detail(),
         why.offset()});
    return content;
}

}  // namespace qb
