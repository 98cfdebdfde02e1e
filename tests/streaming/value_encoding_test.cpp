/*
 * Tests how single values are encoded, without a whole object tree around them. Values are written
 * alone, compared with expected bytes or types and read back. The choice of the tag matters as
 * much as the value, because the shortest fitting form is expected for integers and the text
 * decides the string type. The accessors are tested too, and they throw instead of returning a
 * Result.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "streaming/component_reader.h"
#include "streaming/component_writer.h"

namespace qb::streaming {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ValueEncoding, IntegersTakeTheSmallestTagOfTheirSigned32BitValue) {
    struct Case {
        int64_t value;
        Bytes bytes;
    };
    // Covers both sides of each limit. 127 fits one byte and 128 needs two; the low byte comes
    // first, so -129, 0xFF7F, is written as 0x7F, 0xFF. 2^31 is one more than a signed 32-bit
    // value can hold and takes tag 0x13 with eight bytes.
    const Case cases[] = {
        {0, {0x02, 0x00}},
        {-128, {0x02, 0x80}},
        {127, {0x02, 0x7F}},
        {128, {0x03, 0x80, 0x00}},
        {-129, {0x03, 0x7F, 0xFF}},
        {32767, {0x03, 0xFF, 0x7F}},
        {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
        {-32769, {0x04, 0xFF, 0x7F, 0xFF, 0xFF}},
        // Colours are stored signed: 0xFFFFFFFF is -1, 0xFF000000 is -16777216.
        {int32_t(0xFFFFFFFFu), {0x02, 0xFF}},
        {int32_t(0xFF000000u), {0x04, 0x00, 0x00, 0x00, 0xFF}},
        {int64_t{1} << 31, {0x13, 0, 0, 0, 0x80, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Bytes written = writeValueAlone(Value::integerValue(c.value));
        EXPECT_EQ(written, c.bytes);
        EXPECT_EQ(readValueAt(written).value().toInteger(), c.value);
    }
}

TEST(ValueEncoding, StringsFollowTheAnsiUtf8Utf16Rule) {
    struct Case {
        std::u16string text;
        ValueType type;
    };
    // 255 characters are the most a one-byte length can count, so 256 need the long string. The
    // accented text takes 12 bytes in UTF-8 against 20 in UTF-16, the Japanese 9 against 6. Empty
    // text becomes a wide string.
    const Case cases[] = {
        {u"Plain ASCII", ValueType::String},
        {std::u16string(255, u'x'), ValueType::String},
        {std::u16string(256, u'x'), ValueType::LString},
        {u"Caf\u00e9 cr\u00e8me", ValueType::Utf8String},
        {u"\u65e5\u672c\u8a9e", ValueType::WString},
        {u"", ValueType::WString},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Value v = Value::text(c.text);
        EXPECT_EQ(v.type, c.type);
        Value back = readValueAt(writeValueAlone(v)).value();
        EXPECT_EQ(back.type, c.type);
        EXPECT_EQ(back.toText(), c.text);
    }
    EXPECT_EQ(Value::ansiText("caf\xE9").type, ValueType::Utf8String);
    EXPECT_EQ(Value::ansiText("caf\xE9").toText(), u"caf\u00e9");
}

TEST(ValueEncoding, PropertyEntriesMatchTheirDocumentedBytes) {
    ByteWriter out;
    ComponentWriter writer(out);
    writer.writeProperty("Grouped", Value::boolean(false));
    writer.writeProperty("Width", Value::extended(1.5));
    // An entry is the length of the name, the name, a tag and the data. False is the tag 0x08
    // alone, whereas 0x05 is followed by the ten bytes of an extended float.
    Bytes expected{7,   'G', 'r',  'o', 'u', 'p', 'e', 'd', 0x08, 5, 'W',  'i',  'd',
                   't', 'h', 0x05, 0,   0,   0,   0,   0,   0,    0, 0xC0, 0xFF, 0x3F};
    EXPECT_EQ(out.data(), expected);
}

TEST(ValueEncoding, AccessorsRefuseValuesOfTheWrongKind) {
    Value text = Value::text(u"x");
    EXPECT_THROW(text.toInteger(), Error);
    EXPECT_THROW(text.toNumber(), Error);
    EXPECT_THROW(Value::integerValue(1).toText(), Error);
    // Conversion goes one way: an integer can be read as a number, but a number is not cut down to
    // an integer, even when it is whole.
    EXPECT_THROW(Value::extended(1).toInteger(), Error);
    EXPECT_THROW(Value::ident("a").toBoolean(), Error);
    EXPECT_EQ(Value::integerValue(3).toNumber(), 3.0);
    Value currency;
    currency.type = ValueType::Currency;
    currency.integer = 15000;
    // The stored integer counts ten-thousandths: 15000 / 10000 = 1.5.
    EXPECT_EQ(currency.toNumber(), 1.5);
}

}  // namespace
}  // namespace qb::streaming
