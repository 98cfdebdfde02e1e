/*
 * Tests the text form of component streams: parsing it, printing it and converting it to the
 * binary form. One long sample covers the syntax and is checked value by value after passing
 * through the binary reader. Other tests print a tree and parse it again, and check the locale,
 * the character encoding and the recognition of the first keyword. Errors must carry the right
 * code, and syntax errors also the line.
 */
#include "streaming/text_form.h"

#include <gtest/gtest.h>

#include <clocale>

#include "core/error.h"
#include "sample_objects.h"
#include "streaming/component_reader.h"

namespace qb::streaming {
namespace {

// Only a view of the characters, so the text must live until the call that uses it has returned.
std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Keywords appear in mixed case on purpose. The sample also has a string continued over a line
// with +, characters given by number in decimal and hexadecimal, binary data split over two lines
// and an object without a name.
constexpr std::string_view kEverySyntax = R"(OBJECT Doc: TThing [2]
  Tag = -42
  Colour = $FF000000
  Mask = $FFFFFFFF
  Huge = 5000000000
  Scale = 1.5
  Tiny = -2.5E-3
  Half = 0.5S
  Price = 1.25C
  When = 45000.5d
  Caption = 'It''s' + #13#10 +
    'two lines'#$263A
  Kind = alClient
  Ok = True
  Off = false
  Owner = nil
  Nothing = Null
  Style = [fsBold, fsItalic]
  None = []
  Items = (
    1
    'x')
  Points = <
    item
      X = 1.0
    end
    item [4]
      Name = 'p'
    end>
  Empty = <>
  Data = {
    00FF
    10}
  inherited Child: TPart
    Font.Size = 8
  end
  inline TAnonymous
  End
end
)";

TEST(TextForm, EverySyntaxConvertsToTheMatchingBinaryValues) {
    Object o = readComponent(convertTextToBinary(asBytes(kEverySyntax)).value()).value();
    EXPECT_EQ(o.name, "Doc");
    EXPECT_EQ(o.className, "TThing");
    EXPECT_EQ(o.childPosition, 2);
    EXPECT_EQ(o.find("Tag")->type, ValueType::Int8);
    EXPECT_EQ(o.find("Tag")->integer, -42);
    // Eight hex digits are taken as a signed 32-bit value: 0xFF000000 - 2^32 = -16777216. In the
    // same way $FFFFFFFF becomes -1, which then fits the 8-bit type.
    EXPECT_EQ(o.find("Colour")->integer, -16777216);
    EXPECT_EQ(o.find("Mask")->type, ValueType::Int8);
    EXPECT_EQ(o.find("Mask")->integer, -1);
    // 5000000000 is beyond 32 bits and keeps its full value.
    EXPECT_EQ(o.find("Huge")->type, ValueType::Int64);
    EXPECT_EQ(o.find("Scale")->type, ValueType::Extended);
    EXPECT_EQ(o.find("Scale")->number, 1.5);
    EXPECT_EQ(o.find("Tiny")->number, -2.5e-3);
    EXPECT_EQ(o.find("Half")->type, ValueType::Single);
    EXPECT_EQ(o.find("Price")->type, ValueType::Currency);
    // Currency is stored in ten-thousandths: 1.25 * 10000 = 12500.
    EXPECT_EQ(o.find("Price")->integer, 12500);
    EXPECT_EQ(o.find("When")->type, ValueType::Date);
    // The doubled quote becomes one, and the pieces joined by + or simply standing side by side
    // form a single string.
    EXPECT_EQ(o.find("Caption")->toText(), u"It's\r\ntwo lines\u263A");
    EXPECT_EQ(o.find("Caption")->type, ValueType::Utf8String);
    EXPECT_EQ(o.find("Kind")->toIdent(), "alClient");
    EXPECT_EQ(o.find("Ok")->type, ValueType::True);
    EXPECT_EQ(o.find("Off")->type, ValueType::False);
    EXPECT_EQ(o.find("Owner")->type, ValueType::Nil);
    EXPECT_EQ(o.find("Nothing")->type, ValueType::Null);
    EXPECT_EQ(o.find("Style")->toSet(), (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_TRUE(o.find("None")->toSet().empty());
    ASSERT_EQ(o.find("Items")->list.size(), 2u);
    EXPECT_EQ(o.find("Items")->list[1].toText(), u"x");
    const auto& points = o.find("Points")->toCollection();
    ASSERT_EQ(points.size(), 2u);
    // An item without brackets has no order at all, which differs from having order 0.
    EXPECT_FALSE(points[0].order.has_value());
    EXPECT_EQ(points[1].order, 4);
    EXPECT_EQ(points[1].find("Name")->toText(), u"p");
    EXPECT_TRUE(o.find("Empty")->toCollection().empty());
    auto data = o.find("Data")->toBinary();
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.end()),
              (std::vector<uint8_t>{0, 0xFF, 0x10}));
    ASSERT_EQ(o.children.size(), 2u);
    EXPECT_EQ(o.children[0].flags, kInherited);
    EXPECT_EQ(o.children[0].find("Font.Size")->toInteger(), 8);
    EXPECT_EQ(o.children[1].flags, kInline);
    EXPECT_EQ(o.children[1].className, "TAnonymous");
    EXPECT_TRUE(o.children[1].name.empty());
}

TEST(TextForm, PrintedTextReadsBackToTheSameTree) {
    Object original = testing::everyValueType();
    std::string text = printTextForm(original);
    Object back = parseTextForm(asBytes(text)).value();
    // On failure the printed text is shown, as it tells whether the printer or the parser went
    // wrong.
    EXPECT_EQ(back, original) << text;
}

TEST(TextForm, DecimalPointIsAFullStopWhateverTheLocale) {
    // Returns null if the system lacks this locale. The test then still runs, but in the locale
    // already set.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    Object o = parseTextForm(asBytes("object A\n X = 2.75\nend")).value();
    EXPECT_EQ(o.find("X")->number, 2.75);
    EXPECT_NE(printTextForm(o).find("2.75"), std::string::npos);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    if (german) std::setlocale(LC_ALL, "C");
}

TEST(TextForm, RecognisesItsFirstKeyword) {
    EXPECT_TRUE(looksLikeTextForm(asBytes("  \r\nOBJECT x")));
    // The byte order mark is skipped just as white space is.
    EXPECT_TRUE(looksLikeTextForm(asBytes("\xEF\xBB\xBFinherited x")));
    EXPECT_FALSE(looksLikeTextForm(asBytes("TPF0")));
    // The keyword must be a whole word; a longer word that begins with it does not count.
    EXPECT_FALSE(looksLikeTextForm(asBytes("objects")));
    auto other = parseTextForm(asBytes("thing A\nend"));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().code(), ErrorCode::NotAComponentStream);
    EXPECT_EQ(other.error().offset(), 0);
}

TEST(TextForm, QuotedTextIsAnsiUnlessMarkedUtf8) {
    // Without a byte order mark the single byte 0xE9 is read in the ANSI code page, where it is é.
    Object ansi = parseTextForm(asBytes("object A\n S = 'caf\xE9'\nend")).value();
    EXPECT_EQ(ansi.find("S")->toText(), u"caf\u00e9");
    // The byte order mark switches the quoted text to UTF-8, so 0xC3 0xA9 is one character.
    Object utf8 = parseTextForm(asBytes("\xEF\xBB\xBFobject A\n S = 'caf\xC3\xA9'\nend")).value();
    EXPECT_EQ(utf8.find("S")->toText(), u"caf\u00e9");
}

TEST(TextForm, SyntaxErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"object A\n  X = \nend", "line 3"},
        {"object A\n  X = 'open\nend", "line 2"},
        {"object A\n  X = {0F1}\nend", "line 2"},
        {"object A\n  X = 99999999999999999999\nend", "line 2"},
        {"object A\n  X = #70000\nend", "line 2"},
        {"object A\n  X = <item Y = 1>\nend", "line 2"},
        {"object A\n  X = 1\n", "line 3"},
        {"object A\nend\nobject B\nend", "line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parseTextForm(asBytes(c.text));
        ASSERT_FALSE(parsed.ok()) << "no error";
        EXPECT_EQ(parsed.error().code(), ErrorCode::Inconsistent);
        EXPECT_NE(parsed.error().detail().find(c.line), std::string::npos)
            << parsed.error().detail();
    }
}

TEST(TextForm, DeepNestingIsRefused) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "object A\n";
    // All the objects are closed properly, so depth is the only thing to refuse. The same holds
    // for the brackets below.
    for (int i = 0; i < 300; ++i) text += "end\n";
    EXPECT_EQ(parseTextForm(asBytes(text)).error().code(), ErrorCode::LimitExceeded);
    std::string lists = "object A\n X = " + std::string(300, '(') + std::string(300, ')') + "\nend";
    EXPECT_EQ(parseTextForm(asBytes(lists)).error().code(), ErrorCode::LimitExceeded);
}

}  // namespace
}  // namespace qb::streaming
