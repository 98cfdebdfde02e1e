/*
 * Feeds small documents into BlockDocument and inspects the blocks, paper and diagnostics that
 * result. Two styles of reading are set against each other: ReadBinary returns an error in its
 * Result, while ReadAnyForm and ReadWithFallbacks record the problem in diagnostics and keep the
 * blocks read so far. Constructor defaults matter throughout, because a plain value the stream
 * leaves out stays as the constructor made it, whereas a stored caption or a non-empty points
 * collection replaces the constructed one.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "drawing/block_document.h"
#include "drawing/unknown_class_drawing.h"
#include "drawing_test_util.h"
#include "streaming/component_writer.h"

namespace qb::drawing {
namespace {

using testing::bytesOf;
using testing::readText;
using testing::textDocument;

// A missing child makes at throw, but the cast to TextBlock is unchecked, so i must be the index
// of a text block.
const TextBlock& textAt(const Block& b, size_t i) {
    return static_cast<const TextBlock&>(*b.children().at(i));
}

TEST(DocumentRead, PropertiesOfEveryKindApply) {
    BlockDocument d = readText(textDocument(R"(
    object R1: Rect
      Align = salLeft
      Hyperlink = 'quillbox://id.4'
      BlockName = 'Box'
      Fill.Color = -16776961
      Fill.Style = FillPattern
      Fill.Pattern = FillPatternSolidDiamond
      Fill.GradientAngle = 45.5
      Fill.TextureWrapStyle = TexWrapModeClamp
      Stroke.Cap = 20
      Stroke.Pattern = LinePaternDashDotDot
      Stroke.Width = 2
      Angle = 30
      Left = 1.25
      Data = -1
      object T1: TextBlock
        Text = 'Hello'#13#10'world'
        FontSize = 12
        Style = TextFontStyleBoldItalic
        WordWrap = False
        TextAlign = TextAlignFar
        VerticalTextAlign = TextAlignNear
        Grouped = True
        Locked = True
      end
    end)"));
    ASSERT_EQ(d.root().children().size(), 1u);
    const Block& r = *d.root().children()[0];
    EXPECT_EQ(r.blockClass(), BlockClass::Rect);
    EXPECT_EQ(r.Name, "R1");
    EXPECT_EQ(r.Align, BlockAlign::salLeft);
    EXPECT_EQ(r.Hyperlink, u"quillbox://id.4");
    EXPECT_EQ(r.BlockName, u"Box");
    // Colours are stored as signed 32-bit numbers: -16776961 plus 4294967296 is 4278190335, which
    // is 0xFF0000FF.
    EXPECT_EQ(r.Fill.Color, 0xFF0000FFu);
    EXPECT_EQ(r.Fill.Style, FillStyleType::FillPattern);
    EXPECT_EQ(r.Fill.Pattern, 52);
    EXPECT_EQ(r.Fill.GradientAngle, 45.5);
    EXPECT_EQ(r.Fill.TextureWrapStyle, TextureWrapModeType::TexWrapModeClamp);
    EXPECT_EQ(r.Stroke.Cap, LineCap::ArrowAnchor);
    EXPECT_EQ(r.Stroke.Pattern, LinePatternType::LinePaternDashDotDot);
    EXPECT_EQ(r.Stroke.Width, 2);
    EXPECT_EQ(r.Angle, 30);
    EXPECT_EQ(r.Left, 1.25);
    // The same wrap to unsigned turns the stored -1 into a value with every bit set.
    EXPECT_EQ(r.Data, 0xFFFFFFFFu);
    // The stored caption replaces the one the constructor made.
    ASSERT_EQ(r.children().size(), 1u);
    const TextBlock& t = textAt(r, 0);
    EXPECT_EQ(t.Name, "T1");
    EXPECT_EQ(t.Text, u"Hello\r\nworld");
    EXPECT_EQ(t.FontSize, 12);
    EXPECT_EQ(t.Style, TextFontStyle::TextFontStyleBoldItalic);
    EXPECT_FALSE(t.WordWrap);
    EXPECT_EQ(t.TextAlign, TextAlignType::TextAlignFar);
    EXPECT_EQ(t.VerticalTextAlign, TextAlignType::TextAlignNear);
    EXPECT_EQ(t.parent(), &r);
}

// An unknown cap code is not a read error. readText would report a failed read, so codes such as
// 4, 21, 255 and -1 must be accepted and become Flat.
TEST(DocumentRead, LineCapCodesMapAndUnknownOnesDrawFlat) {
    struct Row {
        const char* code;
        LineCap expected;
    };
    const Row rows[] = {{"1", LineCap::Square},    {"3", LineCap::Triangle},
                        {"16", LineCap::NoAnchor}, {"20", LineCap::ArrowAnchor},
                        {"4", LineCap::Flat},      {"21", LineCap::Flat},
                        {"255", LineCap::Flat},    {"-1", LineCap::Flat}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        BlockDocument d =
            readText(textDocument(std::string("object L1: Line\n  Stroke.Cap = ") + row.code +
                                  "\n  Stroke.CapEnd = " + row.code + "\nend"));
        ASSERT_EQ(d.root().children().size(), 1u);
        EXPECT_EQ(d.root().children()[0]->Stroke.Cap, row.expected);
        EXPECT_EQ(d.root().children()[0]->Stroke.CapEnd, row.expected);
    }
}
TEST(DocumentRead, ShapeWithoutStoredCaptionHasNone) {
    BlockDocument d = readText(textDocument("object E: Ellipse\nend"));
    // The Ellipse constructor makes a caption, so an empty child list shows that reading drops it
    // when the stream stores none.
    EXPECT_TRUE(d.root().children()[0]->children().empty());
}

// A locked text as first child looks like a caption, but Root is built without one, so reading
// must not take this block for a caption to discard.
TEST(DocumentRead, LockedTextStoredFirstInTheRootIsKept) {
    BlockDocument d = readText(textDocument("object T: TextBlock\n Locked = True\nend"));
    ASSERT_EQ(d.root().children().size(), 1u);
}

TEST(DocumentRead, PointsCollectionWithItemsReplacesConstructorPoints) {
    BlockDocument d = readText(textDocument(R"(
    object P: Polygon
      Points = <
        item
          X = 0.5
          Name = 'vertex1'
          Style = [psConnect]
          Kind = pkFreePoint
        end
        item
        end>
    end
    object Q: Rect
      Points = <>
    end)"));
    const Block& p = *d.root().children()[0];
    // Two stored items stand in place of the polygon's 14 constructed points; they are not added
    // to them.
    ASSERT_EQ(p.Points.size(), 2u);
    EXPECT_EQ(p.Points[0].X, 0.5);
    EXPECT_TRUE(p.Points[0].Connect);
    EXPECT_EQ(p.Points[0].Kind, PointKind::pkFreePoint);
    // The second item stores nothing, so it shows what a point starts with: a generated name and
    // Enabled set.
    EXPECT_TRUE(p.Points[1].Name.starts_with(u"BlockPoint"));
    EXPECT_TRUE(p.Points[1].Enabled);
    // An empty collection counts as nothing stored, so the rectangle keeps its 18 constructed
    // points instead of losing them.
    EXPECT_EQ(d.root().children()[1]->Points.size(), 18u);
}

TEST(DocumentRead, PaperPresetOrientationAndStoredSize) {
    struct Case {
        const char* properties;
        double width;
        double height;
    };
    // Orientation and kind may arrive in either order: A3 after Landscape still gives 16.54 x
    // 11.69. With Custom only the width is stored, and the height becomes 6, not the 11.69 of a
    // new document.
    const Case cases[] = {
        {"", 8.27, 11.69},
        {"Paper.Kind = A4\nPaper.Orientation = Landscape", 11.69, 8.27},
        {"Paper.Orientation = Landscape\nPaper.Kind = A3", 16.54, 11.69},
        {"Paper.Kind = Custom\nPaper.Width = 3.5", 3.5, 6},
        {"Paper.Kind = A2\nPaper.Orientation = Portrait", 16.54, 23.39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        BlockDocument d = readText(textDocument("", c.properties));
        EXPECT_DOUBLE_EQ(d.Paper.Width, c.width);
        EXPECT_DOUBLE_EQ(d.Paper.Height, c.height);
    }
}

TEST(DocumentRead, UnitTypeConvertsTheEmptyDocumentThenStoredValuesApply) {
    BlockDocument d =
        readText(textDocument("object R: Rect\n Width = 50\nend", "UnitType = Millimeter"));
    EXPECT_EQ(d.unitType(), UnitType::Millimeter);
    // The unit change converts the paper of the still empty document, 8.27 inches to 210.058
    // millimetres.
    EXPECT_NEAR(d.Paper.Width, 8.27 * 25.4, 1e-4);
    const Block& r = *d.root().children()[0];
    EXPECT_EQ(r.Width, 50);
    // Values left out keep the constructor's, which are not converted.
    EXPECT_EQ(r.Height, 1);
}

TEST(DocumentRead, EveryFailureNamesItsFaultAndKeepsWhatWasReadBeforeIt) {
    // R is a complete block before the faulty part. X sits inside it, so it does not count towards
    // the top-level blocks in kept.
    const std::string inner = "object R: Rect\n  object X: Rect\n  end\nend\n";
    struct Case {
        const char* what;
        std::string text;
        size_t kept;  // top-level blocks left: R, and the block being read when it failed
    };
    // The number kept depends on when the fault shows. An unknown class or a duplicate name stops
    // before the new block joins the root, leaving only R, while a bad property stops after it
    // joined, leaving R and C. Document properties come before the Root record, so a fault there
    // leaves 0. The duplicate case also shows that names clash regardless of case, r against R.
    const Case cases[] = {
        {"unknown class", textDocument(inner + "object C: Circle\nend"), 1},
        {"unknown property", textDocument(inner + "object C: Rect\n Radius = 1\nend"), 2},
        {"float given a string", textDocument(inner + "object C: Rect\n Width = 'wide'\nend"), 2},
        {"integer given a float", textDocument(inner + "object C: Rect\n Tag = 1.5\nend"), 2},
        {"colour given a 64-bit integer",
         textDocument(inner + "object C: Rect\n Fill.Color = 5000000000\nend"), 2},
        {"enumeration given a string", textDocument(inner + "object C: Rect\n Align = 'x'\nend"),
         2},
        {"unknown identifier", textDocument(inner + "object C: Rect\n Align = salMiddle\nend"), 2},
        {"unknown set member",
         textDocument(inner + "object C: Rect\n Points = <item\n Style = [psGlue]\nend>\nend"), 2},
        {"duplicate name", textDocument(inner + "object r: Ellipse\nend"), 1},
        {"text property on a rectangle", textDocument(inner + "object C: Rect\n Text = 'x'\nend"),
         2},
        {"picture longer than its value",
         textDocument(inner + "object C: Image\n Image.Data = {05000000AA}\nend"), 2},
        {"block instead of the Root",
         "object BlockDocument: BlockDocument\n object R: Rect\n end\nend\n", 0},
        {"bad document property", textDocument(inner, "UnitType = Furlong"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto binary = streaming::convertTextToBinary(bytesOf(c.text)).value();
        BlockDocument strict;
        Result<size_t> read = strict.ReadBinary(binary);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code(), ErrorCode::Inconsistent) << read.error().what();
        EXPECT_GT(read.error().offset(), 4);
        EXPECT_EQ(strict.root().children().size(), c.kept);

        BlockDocument tolerant;
        tolerant.ReadAnyForm(bytesOf(c.text));
        ASSERT_FALSE(tolerant.diagnostics.empty());
        const Diagnostic& stop = tolerant.diagnostics.front();
        EXPECT_EQ(stop.code, ErrorCode::Inconsistent);
        EXPECT_EQ(stop.message, read.error().detail());
        EXPECT_EQ(stop.offset, -1);  // a text has no byte offsets for its binary form
        EXPECT_EQ(tolerant.root().children().size(), c.kept);
    }
}

TEST(DocumentRead, UnknownClassIsNamedWithItsOffsetAndTheBlocksBeforeItStay) {
    const test::UnknownClassDrawing fixture = test::unknownClassDrawing();
    BlockDocument strict;
    Result<size_t> read = strict.ReadBinary(fixture.bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code(), ErrorCode::Inconsistent);
    EXPECT_EQ(read.error().detail(), "unknown class 'Spaceship'");
    EXPECT_EQ(read.error().offset(), fixture.unknownAt);

    // Both positions must give the same blocks and the same offset, so the reported offset is not
    // shifted by the position passed in.
    for (size_t position : {size_t{0}, size_t{3}}) {
        SCOPED_TRACE(position);
        BlockDocument shown;
        shown.ReadWithFallbacks(fixture.bytes, position);
        ASSERT_EQ(shown.diagnostics.size(), 1u);
        EXPECT_EQ(shown.diagnostics[0].code, ErrorCode::Inconsistent);
        EXPECT_EQ(shown.diagnostics[0].message, "unknown class 'Spaceship'");
        EXPECT_EQ(shown.diagnostics[0].offset, fixture.unknownAt);
        ASSERT_EQ(shown.root().children().size(), 2u);
        EXPECT_EQ(shown.root().children()[1]->Name, "Ellipse1");
        EXPECT_EQ(shown.root().children()[1]->Left, 2);
    }
}

TEST(DocumentRead, DataInNeitherFormLeavesAnEmptyDocumentAndSaysSo) {
    BlockDocument d = readText(textDocument("object R: Rect\nend"));
    // The document already holds R, so the empty root checked next shows that a failed read also
    // clears what was there before.
    d.ReadAnyForm(bytesOf("TPF1 not really"));
    EXPECT_TRUE(d.root().children().empty());
    ASSERT_EQ(d.diagnostics.size(), 1u);
    EXPECT_EQ(d.diagnostics[0].code, ErrorCode::NotAComponentStream);
    EXPECT_EQ(d.diagnostics[0].offset, 0);
}

TEST(DocumentRead, ConnectionsAndCentresThatNameNothingAreReported) {
    // The list is split at commas, and an entry names a block and one of its points as
    // block=point. The three entries fail in different ways: no such block, block L without that
    // point, and no equals sign.
    BlockDocument d = readText(
        textDocument("object L: Line\n Points = <item\n Name = 'start'\n ConnectedPointsList = "
                     "'nobody=left,L=nowhere,broken'\n CenterPointName = 'gone'\n end>\nend"));
    const Block& line = *d.root().children()[0];
    // The diagnostics below carry the offset of the block's record rather than one for the point,
    // so it must be set.
    ASSERT_GT(line.recordOffset, 0);
    const std::string prefix = "point 'start' of block 'L' ";
    const std::string expected[] = {
        prefix + "is connected to 'nobody=left', but no block has that name",
        prefix + "is connected to 'L=nowhere', but that block has no such point",
        prefix + "lists the connection 'broken', which has no '='",
        prefix + "turns about 'gone', a point its block does not have",
    };
    // These problems do not fail the read, since readText would have reported that; they only show
    // up in diagnostics, connections first and the centre last.
    ASSERT_EQ(d.diagnostics.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.diagnostics[i].code, ErrorCode::Inconsistent);
        EXPECT_EQ(d.diagnostics[i].message, expected[i]);
        EXPECT_EQ(d.diagnostics[i].offset, line.recordOffset);
    }
    EXPECT_TRUE(line.Points.find(u"start")->connectedPoints.empty());
}

TEST(DocumentRead, AnyFormTakesTextThenBinary) {
    std::string text = textDocument("object R: Rect\nend");
    BlockDocument fromText;
    fromText.ReadAnyForm(bytesOf(text));
    EXPECT_TRUE(fromText.diagnostics.empty());
    EXPECT_EQ(fromText.root().children().size(), 1u);
    auto binary = fromText.WriteBinary();
    BlockDocument fromBinary;
    fromBinary.ReadAnyForm(binary);
    EXPECT_TRUE(fromBinary.diagnostics.empty());
    EXPECT_EQ(fromBinary.root().children().size(), 1u);
    EXPECT_EQ(fromBinary.WriteBinary(), binary);
}

TEST(DocumentRead, DamagedBinaryFailsAtEveryCut) {
    BlockDocument d = readText(textDocument("object R: Rect\n BlockName = 'x'\nend"));
    auto bytes = d.WriteBinary();
    // Cuts fall at 0, 7, 14 and so on, so only the empty input is shorter than four bytes and
    // expects NotAComponentStream; the later ones expect Truncated.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        SCOPED_TRACE(cut);
        BlockDocument back;
        std::span<const uint8_t> part(bytes.data(), cut);
        Result<size_t> read = back.ReadBinary(part);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code(),
                  cut < 4 ? ErrorCode::NotAComponentStream : ErrorCode::Truncated);
        EXPECT_LE(read.error().offset(), static_cast<int64_t>(cut));
        // A cut may come before or after R is added, so both no block and one block are
        // acceptable.
        EXPECT_LE(back.root().children().size(), 1u);
    }
}

}  // namespace
}  // namespace qb::drawing
