/*
 * Writes documents with WriteBinary and checks the bytes in two ways: by reading them back into a
 * BlockDocument, and by parsing them with readComponent into a plain tree of records where single
 * properties can be looked up. In that tree the document is the top record, its first child is the
 * Root record, and the drawing's blocks are the children of that. Together the tests fix which
 * properties are stored, in which order and encoding, and what a reader gets for those left out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/block_document.h"
#include "drawing_test_util.h"
#include "streaming/component_reader.h"

namespace qb::drawing {
namespace {

using streaming::ValueType;

// A document with one block of every class, fills of every style and texts of every
// alignment, connected by a line.
BlockDocument everyClass() {
    BlockDocument d;
    int i = 0;
    for (int c = 0; c < kBlockClassCount; ++c) {
        auto cls = static_cast<BlockClass>(c);
        // Root is supplied by the document itself, so it is skipped, and i counts only the blocks
        // added. That makes i the index of a block among the root's children.
        if (cls == BlockClass::Root) continue;
        auto b = createBlock(cls);
        b->Left = 0.5 * i;
        b->Top = 0.25 * i;
        b->Width = 1.5;
        b->Fill.Style = static_cast<FillStyleType>(i % 7);
        b->Fill.Pattern = static_cast<FillPatternType>(i * 3);
        if (cls == BlockClass::TextBlock) {
            auto& t = static_cast<TextBlock&>(*b);
            t.Text = u"Caf\u00e9 \u65e5\u672c";
            t.TextAlign = TextAlignType::TextAlignNear;
        }
        if (cls == BlockClass::Polygon) addVertex(*b, 0.25, 0.75);
        d.root().AddChild(std::move(b));
        ++i;
    }
    // The fixed positions follow the order of BlockClass with Root left out: 5 must be a block
    // with a point named start, and 1 a block with a point named right. Adding a class ahead of
    // them shifts both, and find would then look in the wrong block.
    Block& line = *d.root().children()[5];
    Block& rect = *d.root().children()[1];
    line.Points.find(u"start")->connectedPoints.push_back(rect.Points.find(u"right"));
    return d;
}

TEST(DocumentWrite, WriteReadWriteGivesTheSameBytes) {
    BlockDocument original = everyClass();
    auto bytes = original.WriteBinary();
    BlockDocument back;
    ASSERT_TRUE(back.ReadBinary(bytes).ok());
    EXPECT_EQ(back.WriteBinary(), bytes);
    ASSERT_EQ(back.root().children().size(), 16u);
    const Block& line = *back.root().children()[5];
    const BlockPoint* start = line.Points.find(u"start");
    ASSERT_EQ(start->connectedPoints.size(), 1u);
    EXPECT_EQ(start->connectedPoints[0]->Name, u"right");
    // The original set only connectedPoints; attachedTo is checked here as something the read
    // fills in, linking the far point back to the block connected to it.
    EXPECT_EQ(start->connectedPoints[0]->attachedTo, &line);
    EXPECT_EQ(start->centerPoint, line.Points.find(u"end"));
}

TEST(DocumentWrite, TextFormAndBinaryFormGiveTheSameDocument) {
    BlockDocument original = everyClass();
    auto bytes = original.WriteBinary();
    // Goes from bytes to the record tree to text and back, so a value that the text form could not
    // express exactly would show up as differing bytes below.
    std::string text = streaming::printTextForm(streaming::readComponent(bytes).value());
    BlockDocument fromText;
    fromText.ReadAnyForm(testing::bytesOf(text));
    EXPECT_TRUE(fromText.diagnostics.empty());
    EXPECT_EQ(fromText.WriteBinary(), bytes);
}

TEST(DocumentWrite, ZeroFloatsAreLeftOutAndReadBackAsConstructorValues) {
    BlockDocument d;
    auto r = createBlock(BlockClass::Rect);
    // Zero is set where the constructor gives 1, 0.01, 1 and, for the font size, 10, so a value
    // left out can be told from one written and read back.
    r->Width = 0;
    r->Stroke.Width = 0;
    r->Fill.TextureScaleX = 0;
    auto t = createBlock(BlockClass::TextBlock);
    static_cast<TextBlock&>(*t).FontSize = 0;
    d.root().AddChild(std::move(r));
    d.root().AddChild(std::move(t));
    auto bytes = d.WriteBinary();
    auto tree = streaming::readComponent(bytes).value();
    const auto& rect = tree.children[0].children[0];
    EXPECT_EQ(rect.find("Width"), nullptr);
    EXPECT_EQ(rect.find("Stroke.Width"), nullptr);
    EXPECT_EQ(rect.find("Left"), nullptr);
    EXPECT_EQ(rect.find("Tag"), nullptr);
    EXPECT_EQ(rect.find("Hyperlink"), nullptr);
    // Leaving out is not a general rule for zero or false: Data still gets a one-byte integer and
    // Grouped a False, while Tag is absent.
    EXPECT_EQ(rect.find("Data")->type, ValueType::Int8);
    EXPECT_EQ(rect.find("Grouped")->type, ValueType::False);
    EXPECT_EQ(rect.find("Align")->toIdent(), "salScale");
    EXPECT_NE(rect.find("Points"), nullptr);
    BlockDocument back;
    ASSERT_TRUE(back.ReadBinary(bytes).ok());
    const Block& b = *back.root().children()[0];
    // With nothing stored for Width the reader keeps the constructor's 1, so a zero width does not
    // survive a save and load.
    EXPECT_EQ(b.Width, 1);
    EXPECT_EQ(b.Stroke.Width, 0.01);
    EXPECT_EQ(b.Fill.TextureScaleX, 1);
    EXPECT_EQ(static_cast<const TextBlock&>(*back.root().children()[1]).FontSize, 10);
}

TEST(DocumentWrite, ValuesUseTheirDocumentedEncodings) {
    BlockDocument d;
    auto r = createBlock(BlockClass::Rect);
    r->Fill.Color = 0xFFFFFFFF;
    r->Stroke.Color = 0xFF000000;
    r->Hyperlink = u"plain";
    r->BlockName = u"caf\u00e9";
    auto t = createBlock(BlockClass::TextBlock);
    static_cast<TextBlock&>(*t).Text = u"\u65e5\u672c\u8a9e";
    d.root().AddChild(std::move(r));
    d.root().AddChild(std::move(t));
    auto tree = streaming::readComponent(d.WriteBinary()).value();
    const auto& rect = tree.children[0].children[0];
    EXPECT_EQ(rect.find("Fill.Color")->type, ValueType::Int8);
    // 0xFFFFFFFF read as a signed number is -1, which fits one byte, while 0xFF000000 is -16777216
    // and needs four.
    EXPECT_EQ(rect.find("Fill.Color")->integer, -1);
    EXPECT_EQ(rect.find("Stroke.Color")->type, ValueType::Int32);
    EXPECT_EQ(rect.find("Hyperlink")->type, ValueType::String);
    // This name takes 5 bytes in UTF-8 against 8 in UTF-16, and the three Japanese characters
    // below take 9 against 6, so each text appears in the shorter form.
    EXPECT_EQ(rect.find("BlockName")->type, ValueType::Utf8String);
    EXPECT_EQ(tree.children[0].children[1].find("Text")->type, ValueType::WString);
    // The texture payload is its own length plus the BMP bytes.
    auto texture = rect.find("Fill.Texture.Data")->toBinary();
    EXPECT_EQ(texture.size(), defaultTextureBmp().size() + 4);
    EXPECT_TRUE(
        std::equal(defaultTextureBmp().begin(), defaultTextureBmp().end(), texture.begin() + 4));
    BlockDocument back;
    ASSERT_TRUE(back.ReadBinary(d.WriteBinary()).ok());
    EXPECT_EQ(back.root().children()[0]->Fill.Color, 0xFFFFFFFFu);
}

TEST(DocumentWrite, PropertiesFollowTheWriteOrder) {
    BlockDocument d;
    auto t = createBlock(BlockClass::TextBlock);
    t->Tag = 3;
    t->Left = 1;
    static_cast<TextBlock&>(*t).Text = u"x";
    d.root().AddChild(std::move(t));
    auto tree = streaming::readComponent(d.WriteBinary()).value();
    std::vector<std::string> paths;
    for (const auto& p : tree.children[0].children[0].properties) paths.push_back(p.path);
    // Properties shared by blocks come first and the text ones, from Text on, last. Top is missing
    // because it is 0, whereas Left and Tag appear since they were given values. Comparing the
    // whole list catches a moved property as well as a lost or added one.
    const std::vector<std::string> expected{"Tag",
                                            "Align",
                                            "BlockName",
                                            "Grouped",
                                            "Locked",
                                            "Fill.Color",
                                            "Fill.Style",
                                            "Fill.Pattern",
                                            "Fill.PatternColor",
                                            "Fill.GradientColor",
                                            "Fill.Texture.Data",
                                            "Fill.TextureWrapStyle",
                                            "Fill.TextureScaleX",
                                            "Fill.TextureScaleY",
                                            "Stroke.Clear",
                                            "Stroke.Cap",
                                            "Stroke.CapEnd",
                                            "Stroke.Color",
                                            "Stroke.Pattern",
                                            "Stroke.Width",
                                            "Points",
                                            "Left",
                                            "Width",
                                            "Height",
                                            "Data",
                                            "Text",
                                            "FontFamily",
                                            "FontSize",
                                            "Style",
                                            "WordWrap",
                                            "TextAlign",
                                            "VerticalTextAlign"};
    EXPECT_EQ(paths, expected);
    std::vector<std::string> documentPaths;
    for (const auto& p : tree.properties) documentPaths.push_back(p.path);
    EXPECT_EQ(documentPaths,
              (std::vector<std::string>{"UnitType", "Paper.Kind", "Paper.Orientation",
                                        "Paper.Width", "Paper.Height"}));
}

}  // namespace
}  // namespace qb::drawing
