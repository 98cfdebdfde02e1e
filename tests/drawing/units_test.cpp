/*
 * Checks that changing a document's unit rescales its stored lengths, from blocks, points and
 * captions to the paper, and that unitRatio gives the factor from one unit to another.
 */
#include <gtest/gtest.h>

#include "drawing/block_document.h"
#include "drawing/units.h"

namespace qb::drawing {
namespace {

TEST(Units, SetUnitTypeConvertsBlocksPointsAndPaper) {
    BlockDocument d;
    auto r = createBlock(BlockClass::Rect);
    r->Left = 1;
    r->Width = 2;
    r->Stroke.Width = 0.5;
    r->Angle = 30;
    Block& rect = d.root().AddChild(std::move(r));
    d.SetUnitType(UnitType::Pt);
    EXPECT_EQ(rect.Left, 72);
    EXPECT_EQ(rect.Width, 144);
    EXPECT_EQ(rect.Stroke.Width, 36);
    // An angle is not a length, so it keeps its value.
    EXPECT_EQ(rect.Angle, 30);
    // The test set Width without moving the points, so this corner was still at 1 and becomes 72,
    // not 144.
    EXPECT_EQ(rect.Points.x(u"righttop"), 72);
    EXPECT_EQ(rect.rotationCenterX, 36.0f);
    EXPECT_NEAR(d.Paper.Width, 8.27 * 72, 1e-3);
    // The caption child converts too.
    EXPECT_EQ(rect.children()[0]->Width, 72);
    d.SetUnitType(UnitType::Centimeter);
    // One inch becomes 25.4, not 2.54: Centimeter measures on the same scale as Millimeter, as the
    // ratio of 1 in the table below also shows.
    EXPECT_NEAR(rect.Left, 25.4, 1e-5);
    // Converted values keep 32-bit precision.
    EXPECT_EQ(rect.Left, static_cast<double>(static_cast<float>(rect.Left)));
}

TEST(Units, ConversionRatios) {
    struct Case {
        UnitType from;
        UnitType to;
        double ratio;
    };
    const Case cases[] = {
        {UnitType::Inch, UnitType::Millimeter, 25.4},
        {UnitType::Inch, UnitType::Pixel, 96},
        {UnitType::Pt, UnitType::Inch, 1.0 / 72},
        {UnitType::Millimeter, UnitType::Centimeter, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(unitRatio(c.from, c.to), c.ratio, 1e-12);
}

TEST(Units, ViewerPaperPresetLandsInTheDocumentUnit) {
    BlockDocument d;
    d.SetUnitType(UnitType::Millimeter);
    d.Paper.setOrientation(PaperOrientation::Landscape);
    // Landscape is set first, so the preset's longer side, 16.54 inches, becomes the width.
    d.SetPaperKind(PaperKind::A3);
    EXPECT_NEAR(d.Paper.Width, 16.54 * 25.4, 1e-3);
    EXPECT_NEAR(d.Paper.Height, 11.69 * 25.4, 1e-3);
}

}  // namespace
}  // namespace qb::drawing
