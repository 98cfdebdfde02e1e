/*
 * Checks packing and unpacking of note contents made of blocks, each behind a 4-byte header whose
 * sign tells deflated from stored. Some tests build such blocks by hand with zlib and ByteWriter,
 * others run Pack and Unpack against each other. Input that cannot be unpacked goes through both
 * entry points: Unpack returns an error, while UnpackContent returns bytes plus a diagnostic with
 * the same code. The last tests cover the limits on how far a small input may grow.
 */
#include "book/packed_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "core/byte_writer.h"
#include "core/error.h"
#include "core/limits.h"

namespace qb {
namespace {

// compressBound gives room for the worst case. compress2 then sets size to the length really used,
// and the buffer is cut to it so that no unused bytes follow the stream.
std::vector<uint8_t> deflated(const std::string& text) {
    uLongf size = compressBound(text.size());
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    out.resize(size);
    return out;
}

TEST(PackedStream, DeflatedAndStoredBlocksConcatenate) {
    ByteWriter w;
    auto first = deflated("hello ");
    w.i32(static_cast<int32_t>(first.size()));
    w.bytes(first);
    // A negative header means stored bytes, and its absolute value is their count: -5 is followed
    // by the five letters of "world".
    w.i32(-5);
    w.string("world");
    UnpackedContent content = UnpackContent(w.data());
    EXPECT_EQ(std::string(content.bytes.begin(), content.bytes.end()), "hello world");
    EXPECT_TRUE(content.diagnostics.empty());
}

TEST(PackedStream, PackSplitsIntoBlocksAndKeepsIncompressibleOnesStored) {
    // One byte more than a block of 65536, so Pack has to make a second block holding a single
    // byte.
    std::vector<uint8_t> data(65537, 'a');
    std::vector<uint8_t> packed = TCompAlgo_Zip().Pack(data);
    int32_t firstHeader;
    std::memcpy(&firstHeader, packed.data(), 4);
    ASSERT_GT(firstHeader, 0);
    int32_t secondHeader;
    std::memcpy(&secondHeader, packed.data() + 4 + firstHeader, 4);
    // Deflating one byte would make it longer, so it is stored, with the header -1.
    EXPECT_EQ(secondHeader, -1);
    // The total is header and deflated bytes of the first block, then 4 bytes of header and the 1
    // stored byte. Nothing else may follow.
    EXPECT_EQ(packed.size(), 4u + firstHeader + 4 + 1);
    EXPECT_EQ(UnpackContent(packed).bytes, data);
    for (int level : {0, 1, 2, 3, 9}) {
        TCompAlgo_Zip zip;
        zip.SetLevel(level);
        Result<std::vector<uint8_t>> back = zip.Unpack(zip.Pack(data));
        ASSERT_TRUE(back.ok()) << level;
        EXPECT_EQ(back.value(), data) << level;
    }
}

TEST(PackedStream, ContentThatDoesNotUnpackIsHandedOnAsStored) {
    auto withHeader = [](int32_t header, std::vector<uint8_t> body) {
        ByteWriter w;
        w.i32(header);
        w.bytes(body);
        return w.take();
    };
    struct Row {
        const char* name;
        std::vector<uint8_t> packed;
        ErrorCode code;
        int64_t offset;
    };
    // The offset tells which part was refused: 0 for the header itself, 4 for the body behind it.
    // INT32_MIN needs a row of its own because its absolute value does not fit into an int32_t, so
    // a plain negation would overflow.
    const Row rows[] = {
        {"an empty zlib stream does not inflate", withHeader(0, {}), ErrorCode::Inconsistent, 4},
        {"not zlib", withHeader(3, {1, 2, 3}), ErrorCode::Inconsistent, 4},
        {"longer than a block may be", withHeader(70000, std::vector<uint8_t>(70000)),
         ErrorCode::Inconsistent, 0},
        {"the most negative header", withHeader(INT32_MIN, {}), ErrorCode::Inconsistent, 0},
        {"a header cut short", {1, 2}, ErrorCode::Truncated, 0},
        {"a block cut short", withHeader(10, {1}), ErrorCode::Truncated, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UnpackedContent content = UnpackContent(row.packed);
        // The caller gets the input back unchanged, headers included, and not the part that could
        // be read up to the failure.
        EXPECT_EQ(content.bytes, row.packed);
        ASSERT_EQ(content.diagnostics.size(), 1u);
        EXPECT_EQ(content.diagnostics[0].code, row.code);
        EXPECT_EQ(content.diagnostics[0].offset, row.offset);
        Result<std::vector<uint8_t>> direct = TCompAlgo_Zip().Unpack(row.packed);
        ASSERT_FALSE(direct.ok());
        EXPECT_EQ(direct.error().code(), row.code);
    }
    EXPECT_EQ(UnpackContent(withHeader(0, {})).diagnostics[0].describe(),
              "The packed content does not unpack, so it is read as stored: Cannot Uncompress at "
              "byte 4.");
}

TEST(PackedStream, TextRvfIsNeverUnpacked) {
    std::string rvf = "-8 1 0\n";
    std::vector<uint8_t> bytes(rvf.begin(), rvf.end());
    EXPECT_FALSE(LooksPacked(bytes));
    UnpackedContent content = UnpackContent(bytes);
    EXPECT_EQ(content.bytes, bytes);
    EXPECT_TRUE(content.diagnostics.empty()) << "text RVF is not damage";
    // Two bytes are fewer than a header, yet too few to be taken for text on the strength of "-8"
    // alone.
    EXPECT_TRUE(LooksPacked(std::vector<uint8_t>{'-', '8'}));
    content = UnpackContent({});
    EXPECT_TRUE(content.bytes.empty());
    EXPECT_TRUE(content.diagnostics.empty());
}

TEST(PackedStream, InflatingMoreThanABlockFails) {
    // These 65537 equal bytes deflate to far less than a block, so the header passes. Only
    // inflating shows the one byte too many, which is why the offset is 4.
    std::vector<uint8_t> big(65537, 'z');
    uLongf size = compressBound(big.size());
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, big.data(), big.size(), 9);
    ByteWriter w;
    w.i32(static_cast<int32_t>(size));
    w.bytes({z.data(), size});
    UnpackedContent content = UnpackContent(w.data());
    EXPECT_EQ(content.bytes, w.data());
    ASSERT_EQ(content.diagnostics.size(), 1u);
    EXPECT_EQ(content.diagnostics[0].offset, 4);
}

// `count` copies of one block that inflates to a whole block of zeros from about 80 bytes.
std::vector<uint8_t> blocksOfZeros(size_t count) {
    const std::vector<uint8_t> block = TCompAlgo_Zip().Pack(std::vector<uint8_t>(65536, 0));
    std::vector<uint8_t> packed;
    for (size_t i = 0; i < count; ++i) packed.insert(packed.end(), block.begin(), block.end());
    return packed;
}

TEST(PackedStream, UnpackingStopsBeforeOutgrowingItsPackedSize) {
    const size_t blockSize = blocksOfZeros(1).size();
    ASSERT_LT(blockSize * limits::kMaxUnpackRatio, size_t{65536})
        << "each block outgrows the ratio";
    // A short note of such blocks is within the allowance and unpacks whole.
    const size_t fitting = limits::kUnpackAllowance / 65536;
    // The division above rounds down, so these blocks together never pass the allowance.
    UnpackedContent whole = UnpackContent(blocksOfZeros(fitting));
    EXPECT_EQ(whole.bytes.size(), fitting * 65536);
    EXPECT_TRUE(whole.diagnostics.empty());

    // Many of them: the output may grow to the ratio times the packed size, and the block
    // that would take it further is refused before its bytes are added.
    const std::vector<uint8_t> packed = blocksOfZeros(1000);
    const size_t allowed = packed.size() * limits::kMaxUnpackRatio;
    // Makes sure that the ratio decides for this input, and neither the floor nor the ceiling, as
    // the block number below is worked out from it.
    ASSERT_EQ(UnpackedSizeAllowed(packed.size()), allowed);
    // Rounding down gives the count of whole blocks that fit, which is also the index of the first
    // refused one. If 200000 bytes were allowed, blocks 0 to 2 would fill 196608 and block 3 would
    // be refused.
    const auto refusedBlock = static_cast<int64_t>(allowed / 65536);
    Result<std::vector<uint8_t>> direct = TCompAlgo_Zip().Unpack(packed);
    ASSERT_FALSE(direct.ok());
    EXPECT_EQ(direct.error().code(), ErrorCode::LimitExceeded);
    // All blocks are packed alike, so the refused one starts at its index times the packed block
    // size, and the offset points to its header.
    EXPECT_EQ(direct.error().offset(), refusedBlock * static_cast<int64_t>(blockSize));

    // The note is damaged: nothing of it is read, as stored bytes or otherwise.
    UnpackedContent content = UnpackContent(packed);
    EXPECT_TRUE(content.bytes.empty());
    ASSERT_EQ(content.diagnostics.size(), 1u);
    EXPECT_EQ(content.diagnostics[0].code, ErrorCode::LimitExceeded);
    EXPECT_EQ(content.diagnostics[0].offset, direct.error().offset());
}

TEST(PackedStream, AllowanceHasAFloorAndACeiling) {
    EXPECT_EQ(UnpackedSizeAllowed(0), limits::kUnpackAllowance);
    EXPECT_EQ(UnpackedSizeAllowed(limits::kMaxUnpackedSize), limits::kMaxUnpackedSize);
    // Half of SIZE_MAX times a ratio above 2 would wrap around to a smaller number, so the ceiling
    // must hold without relying on that product.
    EXPECT_EQ(UnpackedSizeAllowed(SIZE_MAX / 2), limits::kMaxUnpackedSize) << "no overflow";
}

}  // namespace
}  // namespace qb
