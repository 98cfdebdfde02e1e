/*
 * Checks that ByteReader takes typed fields from memory or from a file, and that a read it cannot
 * satisfy throws and leaves the cursor in place. Lengths and seeks outside the data are refused, a
 * limit can end the data early, and the OrZero reads fill in missing bytes where the plain ones
 * would throw. ByteWriter produces the bytes for the round trip of fields.
 */
#include "core/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/byte_writer.h"
#include "core/error.h"
#include "private_folder.h"

namespace qb {
namespace {

// 1 + 4 + 8 + 3 = 16 bytes: the string is written without a length, so the reader has to be told
// 3.
std::vector<uint8_t> sampleBytes() {
    ByteWriter w;
    w.u8(7);
    w.i32(-2);
    w.f64(1.5);
    w.string("abc");
    return w.take();
}

TEST(ByteReader, ReadsLittleEndianFieldsInOrder) {
    auto data = sampleBytes();
    ByteReader r(data);
    EXPECT_EQ(r.u8("a"), 7);
    EXPECT_EQ(r.i32("b"), -2);
    EXPECT_EQ(r.f64("c"), 1.5);
    EXPECT_EQ(r.string(3, "d"), "abc");
    EXPECT_TRUE(r.atEnd());
}

TEST(ByteReader, TruncatedReadNamesTheElementAndOffset) {
    std::vector<uint8_t> data{1, 2, 3};
    ByteReader r(data);
    r.u8("first");
    try {
        // Two bytes remain where four are needed. Offset 1 is where the field starts, and the name
        // passed in opens the message with its first letter capitalised.
        r.i32("the bookmark count");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::Truncated);
        EXPECT_EQ(e.offset(), 1);
        EXPECT_EQ(std::string(e.what()), "The bookmark count is cut short at byte 1.");
    }
    EXPECT_EQ(r.position(), 1) << "a failed read must not move the cursor";
}

TEST(ByteReader, HugeLengthIsRefusedBeforeAllocating) {
    std::vector<uint8_t> data(16);
    ByteReader r(data);
    EXPECT_THROW(r.bytes(int64_t{1} << 40, "blob"), Error);
    EXPECT_THROW(r.bytes(-1, "blob"), Error);
    EXPECT_THROW(r.seek(17, "x"), Error);
}

TEST(ByteReader, LimitEndsTheDataEarly) {
    std::vector<uint8_t> data{1, 0, 0, 0, 2, 0, 0, 0, 3};
    ByteReader r(data);
    // The second value occupies bytes 4 to 7, all present in the vector, but the limit leaves only
    // bytes 4 and 5 of it.
    r.limitTo(6);
    EXPECT_EQ(r.i32("a"), 1);
    EXPECT_EQ(r.remaining(), 2);
    try {
        r.i32("the second value");
        FAIL() << "read past the limit";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::Truncated);
        EXPECT_EQ(e.offset(), 4);
    }
    r.limitTo(100);
    EXPECT_EQ(r.size(), 6) << "a limit never extends the data";
    r.limitTo(0);
    EXPECT_EQ(r.size(), 4) << "nor cuts it before the position";
}

TEST(ByteReader, OrZeroReadsFillWhatIsMissing) {
    std::vector<uint8_t> data{0x01, 0x02};
    ByteReader r(data);
    // The two bytes present are the low ones; the upper two count as zero.
    EXPECT_EQ(r.i32OrZero(), 0x0201);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.f64OrZero(), 0.0);
}

TEST(ByteReader, FileSourceReadsAcrossWindowsAndLargeBlobs) {
    std::vector<uint8_t> data(300 * 1024);
    // Adding i >> 8 shifts the pattern between neighbouring 256-byte blocks: byte 0 is 0, byte 256
    // is 1.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    const test::PrivateFolder folder;
    const auto path = folder / "windows.bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));

    FileSource source(path.string());
    ByteReader r(source);
    EXPECT_EQ(r.size(), static_cast<int64_t>(data.size()));
    r.seek(65530, "x");  // a field that straddles two windows
    int32_t v = r.i32("straddling");
    // Compares the number as it lies in memory with the file's bytes, which presumes a
    // little-endian host.
    EXPECT_EQ(std::memcmp(&v, data.data() + 65530, 4), 0);
    // The read before it ended at 65530 + 4 = 65534, so the blob is expected to start there.
    auto blob = r.bytes(200 * 1024, "blob");  // larger than a window
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), data.begin() + 65534));
    r.seek(10, "back");
    EXPECT_EQ(r.u8("x"), data[10]);
}

}  // namespace
}  // namespace qb
