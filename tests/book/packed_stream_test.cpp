#include "book/packed_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "core/byte_writer.h"
#include "core/error.h"

namespace qb {
namespace {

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
    w.i32(-5);
    w.string("world");
    std::vector<uint8_t> out;
    EXPECT_TRUE(UnpackContent(w.data(), out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello world");
}

TEST(PackedStream, PackSplitsIntoBlocksAndKeepsIncompressibleOnesStored) {
    std::vector<uint8_t> data(65537, 'a');
    std::vector<uint8_t> packed;
    TCompAlgo_Zip().Pack(data, packed);
    int32_t firstHeader;
    std::memcpy(&firstHeader, packed.data(), 4);
    ASSERT_GT(firstHeader, 0);
    int32_t secondHeader;
    std::memcpy(&secondHeader, packed.data() + 4 + firstHeader, 4);
    EXPECT_EQ(secondHeader, -1);
    EXPECT_EQ(packed.size(), 4u + firstHeader + 4 + 1);
    std::vector<uint8_t> back;
    EXPECT_TRUE(UnpackContent(packed, back));
    EXPECT_EQ(back, data);
    for (int level : {0, 1, 2, 3, 9}) {
        TCompAlgo_Zip zip;
        zip.SetLevel(level);
        zip.Pack(data, packed);
        zip.Unpack(packed, back);
        EXPECT_EQ(back, data) << level;
    }
}

TEST(PackedStream, ContentThatDoesNotUnpackIsHandedOnAsStored) {
    auto withHeader = [](int32_t header, std::vector<uint8_t> body) {
        ByteWriter w;
        w.i32(header);
        w.bytes(body);
        return w.take();
    };
    const std::vector<std::vector<uint8_t>> cases = {
        withHeader(0, {}),                               // an empty zlib stream does not inflate
        withHeader(3, {1, 2, 3}),                        // not zlib
        withHeader(70000, std::vector<uint8_t>(70000)),  // longer than a block may be
        withHeader(INT32_MIN, {}),
        {1, 2},               // a header cut short
        withHeader(10, {1}),  // a block cut short
    };
    for (const auto& packed : cases) {
        std::vector<uint8_t> out{9, 9};
        EXPECT_FALSE(UnpackContent(packed, out));
        EXPECT_EQ(out, packed);
    }
    std::vector<uint8_t> out;
    EXPECT_THROW(TCompAlgo_Zip().Unpack(withHeader(0, {}), out), Error);
}

TEST(PackedStream, TextRvfIsNeverUnpacked) {
    std::string rvf = "-8 1 0\n";
    std::vector<uint8_t> bytes(rvf.begin(), rvf.end()), out;
    EXPECT_FALSE(LooksPacked(bytes));
    EXPECT_FALSE(UnpackContent(bytes, out));
    EXPECT_EQ(out, bytes);
    EXPECT_TRUE(LooksPacked(std::vector<uint8_t>{'-', '8'}));
    EXPECT_TRUE(UnpackContent({}, out));
    EXPECT_TRUE(out.empty());
}

TEST(PackedStream, InflatingMoreThanABlockFails) {
    std::vector<uint8_t> big(65537, 'z');
    uLongf size = compressBound(big.size());
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, big.data(), big.size(), 9);
    ByteWriter w;
    w.i32(static_cast<int32_t>(size));
    w.bytes({z.data(), size});
    std::vector<uint8_t> out;
    EXPECT_FALSE(UnpackContent(w.data(), out));
}

}  // namespace
}  // namespace qb
