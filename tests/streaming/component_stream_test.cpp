/*
 * Tests the binary form of component streams in both directions, with the writer producing bytes
 * and the reader turning them back into an object tree. Whole trees go through a round trip, while
 * smaller tests compare with bytes written out by hand. Damaged input must come back as an error
 * with a code and the offset where reading stopped. The last tests use the parts below a whole
 * stream: a hook for values that do not describe themselves, a value without a signature and a
 * binary value filled in place.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/limits.h"
#include "sample_objects.h"
#include "streaming/component_reader.h"
#include "streaming/component_writer.h"

namespace qb::streaming {
namespace {

using Bytes = std::vector<uint8_t>;

// For input that must be refused. If the read succeeds after all, the failure is recorded and an
// Io error at offset -1 is returned, which matches none of the expected results.
Error readError(const Bytes& data) {
    Result<Object> read = readComponent(data);
    if (read) {
        ADD_FAILURE() << "read did not fail";
        return Error(ErrorCode::Io, -1, "");
    }
    return read.error();
}

TEST(ComponentStream, EveryValueTypeRoundTripsThroughTheBinaryForm) {
    Object original = testing::everyValueType();
    Bytes bytes = writeComponent(original);
    Object back = readComponent(bytes).value();
    EXPECT_EQ(back, original);
    // Equal trees are not enough: writing the tree again must also give the same bytes, so the
    // choice of tags has to survive the reading.
    EXPECT_EQ(writeComponent(back), bytes);
    EXPECT_EQ(back.find("font.style")->toSet().size(), 2u);
    EXPECT_EQ(back.find("Points")->toCollection()[1].order, 7);
    EXPECT_EQ(back.children[0].childPosition, 3);
}

TEST(ComponentStream, PrefixByteAndChildPositionAreReadPast) {
    ByteWriter out;
    ComponentWriter w(out);
    w.writeSignature();
    // The flags go into the low bits of the prefix byte, giving 0xF6. The position follows as an
    // integer value: 300 is 0x012C, so tag 0x03 and then 0x2C, 0x01. The 6 after it is the length
    // of "TPanel".
    w.beginObject("TPanel", "P", kInline | kHasChildPosition, 300);
    // An object ends two lists, first its properties and then its children, so both calls are
    // needed even when both are empty.
    w.endList();
    w.endList();
    const Bytes expectedHead{'T', 'P', 'F', '0', 0xF6, 0x03, 0x2C, 0x01, 6};
    EXPECT_TRUE(std::equal(expectedHead.begin(), expectedHead.end(), out.data().begin()));
    Object back = readComponent(out.data()).value();
    EXPECT_EQ(back.className, "TPanel");
    EXPECT_EQ(back.flags, kInline | kHasChildPosition);
    EXPECT_EQ(back.childPosition, 300);
}

TEST(ComponentStream, LaterEntriesOverrideEarlierOnesInLookups) {
    Object o;
    o.add("Color", Value::integerValue(1));
    // Names are compared without regard to case, so this is a second entry for the same name and
    // the lookup must return 2.
    o.add("COLOR", Value::integerValue(2));
    EXPECT_EQ(o.find("color")->toInteger(), 2);
    EXPECT_EQ(o.find("Colour"), nullptr);
}

TEST(ComponentStream, DamagedStreamsFailWithTheRightCode) {
    Bytes good = writeComponent(testing::everyValueType());
    // Every cut of a valid stream fails cleanly, never reads past the end.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        Bytes part(good.begin(), good.begin() + static_cast<long>(cut));
        Error error = readError(part);
        // The signature takes four bytes. With fewer, the data is not recognised as a component
        // stream at all; from four on it is a stream that ends too early.
        if (cut < 4) {
            EXPECT_EQ(error.code(), ErrorCode::NotAComponentStream);
            EXPECT_EQ(error.offset(), 0);
        } else {
            EXPECT_EQ(error.code(), ErrorCode::Truncated);
            EXPECT_LE(error.offset(), static_cast<int64_t>(cut));
        }
    }
    struct Case {
        const char* what;
        Bytes bytes;
        ErrorCode code;
        int64_t offset;
    };
    // Offsets count from the signature's first byte. In the unknown tag case the signature takes 0
    // to 3, the class name 4 and 5, the empty name 6 and the property name 7 and 8, so the tag is
    // at 9. The two huge lengths are reported at 14, where the payload would begin and the data
    // ends.
    const Case cases[] = {
        {"wrong signature",
         {'T', 'P', 'F', '1', 1, 'A', 0, 0, 0},
         ErrorCode::NotAComponentStream,
         0},
        {"unknown tag",
         {'T', 'P', 'F', '0', 1, 'A', 0, 1, 'x', 0x16, 0, 0},
         ErrorCode::Inconsistent,
         9},
        {"item without 0x01",
         {'T', 'P', 'F', '0', 1, 'A', 0, 1, 'x', 0x0E, 0x05, 0, 0},
         ErrorCode::Inconsistent,
         10},
        {"child position not an integer",
         {'T', 'P', 'F', '0', 0xF2, 0x06, 0, 1, 'A', 0, 0, 0},
         ErrorCode::Inconsistent,
         5},
        {"huge wide string",
         {'T', 'P', 'F', '0', 1, 'A', 0, 1, 'x', 0x12, 0xFF, 0xFF, 0xFF, 0x7F},
         ErrorCode::Truncated,
         14},
        {"huge binary",
         {'T', 'P', 'F', '0', 1, 'A', 0, 1, 'x', 0x0A, 0xFF, 0xFF, 0xFF, 0xFF},
         ErrorCode::Truncated,
         14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Error error = readError(c.bytes);
        EXPECT_EQ(error.code(), c.code) << error.what();
        EXPECT_EQ(error.offset(), c.offset) << error.what();
    }
}

TEST(ComponentStream, NestingBeyondTheLimitIsRefused) {
    Bytes deepObjects{'T', 'P', 'F', '0'};
    // The loop runs one step beyond the limit. Each step opens an object with an empty name and no
    // properties, and the next one becomes its child. Nothing is closed, so the limit must be met
    // before the end of the data, or the code would be Truncated.
    for (int i = 0; i <= limits::kMaxObjectNesting; ++i)
        deepObjects.insert(deepObjects.end(), {1, 'A', 0, 0});
    EXPECT_EQ(readError(deepObjects).code(), ErrorCode::LimitExceeded);
    Bytes deepLists{'T', 'P', 'F', '0', 1, 'A', 0, 1, 'x'};
    // Each 0x01 opens a list inside the one before, as the value of property x.
    deepLists.insert(deepLists.end(), static_cast<size_t>(limits::kMaxObjectNesting) + 1, 0x01);
    EXPECT_EQ(readError(deepLists).code(), ErrorCode::LimitExceeded);
}

TEST(ComponentStream, HookReadsAValueThatIsNotSelfDescribing) {
    // A cell-grid-like entry: two integers, then objects until 0x00.
    ByteWriter out;
    ComponentWriter w(out);
    w.writeSignature();
    w.beginObject("TWrap", "");
    w.writeProperty("Before", Value::integerValue(1));
    // Writes the property name by hand, a length byte and then the letter, because the value that
    // follows has no tag of its own for writeProperty to write.
    w.bytes().u8(1);
    w.bytes().string("C");
    w.writeValue(Value::integerValue(2));
    w.writeValue(Value::integerValue(3));
    w.beginObject("TD", "");
    w.endList();
    w.endList();
    w.endList();
    w.writeProperty("After", Value::integerValue(4));
    w.endList();
    w.endList();
    int cells = 0;
    // Returning false leaves the property to the normal reader. Returning true means the hook has
    // read the whole value, including the end of its list. The order in which the two integers are
    // read does not matter to their product, 2 * 3 = 6.
    PropertyHook hook = [&](std::string_view path, ComponentReader& r, Value& result) {
        if (path != "C") return false;
        result = Value::integerValue(r.readInteger() * r.readInteger());
        while (!r.readListEnd()) {
            r.readObject();
            ++cells;
        }
        return true;
    };
    Object back = readComponent(out.data(), hook).value();
    EXPECT_EQ(back.find("C")->toInteger(), 6);
    // Comes out right only if the hook stopped exactly behind its value; a byte too few or too
    // many would spoil this entry.
    EXPECT_EQ(back.find("After")->toInteger(), 4);
    EXPECT_EQ(cells, 1);
}

TEST(ComponentStream, BareCollectionValueReadsAlone) {
    CollectionItem item;
    item.properties.push_back({"StyleName", Value::text(u"Normal"), -1});
    // Neither a signature nor a name is written, so the collection's tag 0x0E is the first byte.
    Bytes bytes = writeValueAlone(Value::collection({item, item}));
    EXPECT_EQ(bytes.front(), 0x0E);
    Value back = readValueAt(bytes).value();
    ASSERT_EQ(back.toCollection().size(), 2u);
    EXPECT_EQ(back.items[1].find("stylename")->toText(), u"Normal");
}

TEST(ComponentStream, BinaryPayloadWrittenInPlaceGetsItsLength) {
    ByteWriter out;
    ComponentWriter w(out);
    // The length is not known yet. The returned position lets endBinary put it in once the payload
    // is written, here 4 bytes for the integer and 3 for the text.
    size_t at = w.beginBinary("Data");
    out.i32(3);
    out.string("abc");
    w.endBinary(at);
    ByteReader in(out.data());
    ComponentReader r(in);
    EXPECT_EQ(r.readShortString("path"), "Data");
    Value v = r.readValue();
    EXPECT_EQ(v.toBinary().size(), 7u);
}

}  // namespace
}  // namespace qb::streaming
