// Enumerations as files store them, by name or by number: known ones are taken, anything
// else gives the default, never a value the model has no name for.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "richtext/rvf_reader.h"
#include "richtext/stream_values.h"

namespace qb::rich {
namespace {

using streaming::Value;

TEST(StoredEnums, PropertyNamesAndNumbersInRangeMapTheRestFallBack) {
    // A name's place in the array is its number: index 2 is rvbDouble and index 3 rvbTriple. Six
    // names make 0 to 5 the valid range, so the rows below try 6 and -1 just outside it.
    constexpr std::array<std::string_view, 6> names{
        "rvbNone", "rvbSingle", "rvbDouble", "rvbTriple", "rvbThickInside", "rvbThickOutside"};
    struct Row {
        Value value;
        ParaBorderStyle expected;
    };
    // Here 1 << 32 | 2 is 4294967298, whose low 32 bits are 2. Cut to 32 bits before the range
    // check it would pass for Double, so the expected Single proves that the full 64-bit value is
    // compared. The last row has a known name, but as a text value and not an identifier, and so
    // falls back too.
    const Row rows[] = {
        {Value::ident("rvbDouble"), ParaBorderStyle::Double},
        {Value::ident("rvbThickOutside"), ParaBorderStyle::ThickOutside},
        {Value::integerValue(3), ParaBorderStyle::Triple},
        {Value::integerValue(6), ParaBorderStyle::Single},
        {Value::integerValue(-1), ParaBorderStyle::Single},
        {Value::integerValue(int64_t{1} << 32 | 2), ParaBorderStyle::Single},
        {Value::ident("rvbWavy"), ParaBorderStyle::Single},
        {Value::text(u"rvbDouble"), ParaBorderStyle::Single},
    };
    for (const Row& row : rows) {
        // Integer values are traced by number and the others by their bytes.
        SCOPED_TRACE(row.value.isInteger() ? std::to_string(row.value.integer) : row.value.bytes);
        EXPECT_EQ(enumOf(row.value, names, ParaBorderStyle::Single), row.expected);
    }
}

TEST(StoredEnums, BackgroundPlacementsBeyondTheLastShowTheColourOnly) {
    struct Row {
        const char* number;
        BackgroundStyle expected;
    };
    // 8 is the last placement with a name; 9 and -1 lie one step outside at either end and give
    // Color, the same as a stored 0.
    const Row rows[] = {
        {"0", BackgroundStyle::Color},          {"2", BackgroundStyle::Tiled},
        {"3", BackgroundStyle::TiledScrolling}, {"8", BackgroundStyle::BottomRight},
        {"9", BackgroundStyle::Color},          {"-1", BackgroundStyle::Color},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        // The version record (1.3) says that headers hold the options field.
        const std::string rvf = std::string("-8 1 3 1\r\n-7 0 -1 0 0 0 ") + row.number + " 255\r\n";
        const RvfContent content =
            readRvf({reinterpret_cast<const uint8_t*>(rvf.data()), rvf.size()});
        // The background must exist before its fields are read; a record with an unknown placement
        // still produces one.
        ASSERT_TRUE(content.document.background);
        EXPECT_EQ(content.document.background->style, row.expected);
        // The colour follows the placement in the record, so this shows that a placement out of
        // range does not lose the field after it.
        EXPECT_EQ(content.document.background->color, 255);
    }
}

}  // namespace
}  // namespace qb::rich
