/*
 * Checks reading a file while its bytes are still arriving. The first test runs ArrivingFile on
 * real files and compares both the early part and the whole with what was written. The other two
 * put a ByteReader on TrickleSource, which hands out bytes in small steps: one expects the same
 * values as from a reader that has all the bytes, the other a source that ends before its
 * announced size. The data comes from countingBytes, so an expected value can be worked out from
 * its position.
 */
#include "core/arriving_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/byte_reader.h"
#include "core/error.h"
#include "private_folder.h"

namespace qb {
namespace {

// Byte i is i * 7 modulo 256, so byte 20 is 140 (0x8c) and byte 21 is 147 (0x93).
std::vector<uint8_t> countingBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

TEST(ArrivingFile, TakesTheWholeFileOnce) {
    const test::PrivateFolder folder;
    const auto path = folder / "arriving.bin";
    // Large enough for the huge-page buffer and several pieces of reading, with an odd
    // size that rounding must not show.
    const std::vector<uint8_t> bytes = countingBytes((5 << 20) + 5);
    for (size_t size : {size_t{0}, size_t{10}, bytes.size()}) {
        SCOPED_TRACE(size);
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // before ArrivingFile opens it. Truncating drops what the previous size left behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        const auto expected =
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size));
        ArrivingFile file(path.string());
        EXPECT_EQ(file.expectedSize(), static_cast<int64_t>(size));
        // waitFor may return more than was asked for, so only a lower bound is checked and the
        // comparison covers whatever came.
        const std::span<const uint8_t> first = file.waitFor(static_cast<int64_t>(size / 2));
        ASSERT_GE(first.size(), size / 2);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
        const SharedBytes read = file.whole();
        EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.end()), expected);
        EXPECT_EQ(read.data(), file.buffer().data()) << "the whole file is the buffer, no copy";
    }
    std::filesystem::remove(path);
    try {
        ArrivingFile missing(path.string());
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::Io);
    }
}

// Hands out its bytes a few at a time, and may stop short of the size it announces, as
// a file does that shrinks while it is read.
class TrickleSource final : public ArrivingSource {
public:
    TrickleSource(std::vector<uint8_t> bytes, size_t announced)
        : bytes_(std::move(bytes)), announced_(announced) {}
    int64_t expectedSize() const override { return static_cast<int64_t>(announced_); }
    std::span<const uint8_t> waitFor(int64_t count) override {
        // Each call adds at least 3 bytes and otherwise goes up to count, but never past the real
        // data. Asked for 4 at the start it gives max(0 + 3, 4) = 4; asked for 5 next it gives 7.
        // A span shorter than count is how the reader learns that the bytes have ended.
        given_ = std::min(bytes_.size(), std::max(given_ + 3, static_cast<size_t>(count)));
        return {bytes_.data(), given_};
    }

private:
    std::vector<uint8_t> bytes_;
    size_t announced_;
    size_t given_ = 0;
};

// The cursor passes 4 and 12, the view covers 12 to 22, the skip ends at 52, the string at 56, and
// the last number fills 60 to 64, the exact end.
TEST(ByteReader, ArrivingBytesReadAsIfAllWereThere) {
    const std::vector<uint8_t> bytes = countingBytes(64);
    TrickleSource source(bytes, bytes.size());
    ByteReader in(source);
    ByteReader whole(bytes);
    EXPECT_EQ(in.size(), 64);
    EXPECT_EQ(in.i32("a"), whole.i32("a"));
    EXPECT_EQ(in.i64("b"), whole.i64("b"));
    const std::span<const uint8_t> view = in.view(10, "c");
    EXPECT_TRUE(std::equal(view.begin(), view.end(), bytes.begin() + 12));
    in.skip(30, "d");
    EXPECT_EQ(in.string(4, "e"), std::string(bytes.begin() + 52, bytes.begin() + 56));
    in.seek(60, "f");
    whole.seek(60, "f");
    EXPECT_EQ(in.u32("g"), whole.u32("g"));
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteReader, ArrivingBytesThatStopShortEndTheData) {
    struct Row {
        const char* name;
        void (*read)(ByteReader&);
    };
    const Row rows[] = {
        {"number", [](ByteReader& in) { in.i32("the number"); }},
        {"string", [](ByteReader& in) { in.string(8, "the string"); }},
        {"view", [](ByteReader& in) { in.view(8, "the view"); }},
        {"skip", [](ByteReader& in) { in.skip(8, "the skip"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // After the skip to 20 only 2 of the 40 announced bytes are left, while each row asks for
        // 4 or 8.
        TrickleSource source(countingBytes(22), 40);
        ByteReader in(source);
        in.skip(20, "the start");
        try {
            row.read(in);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::Truncated);
            // The offset is where the bytes ended, not position 20 where the failed read began.
            EXPECT_EQ(e.offset(), 22);
        }
        EXPECT_EQ(in.size(), 22) << "the data ends where the bytes stopped";
        // The failed read left the cursor at 20, so the last two bytes, 0x8c and 0x93, still read
        // as little-endian 0x938c.
        EXPECT_EQ(in.u16("what came"), 0x938c);
        EXPECT_TRUE(in.atEnd());
    }
}

}  // namespace
}  // namespace qb
