/*
 * Paints the overview into its buffer and compares single pixels with colours worked out from the
 * layout, then compares one whole picture with a stored one. The fixture turns off arranging and
 * the frame, so a cell at (50, 50) is found at that place in the buffer. Property changes take
 * effect at the next pixel read, which repaints first. A change that affects scrolling needs
 * UpdateView as well, because that call sets up the scroll bars.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QTest>

#include "overview/mindscape.h"
#include "qt_test_app.h"

namespace qb {
namespace {

constexpr QRgb kBackground = 0xFFF0F0E0;

class MindscapePaint : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<TMindscape>();
        view->resize(400, 300);
        view->AutoArrange = false;
        view->FrameWidth = 0;
        view->BackgroundColor = kBackground;
    }

    // A cell without text, so that its pixels do not depend on the fonts installed.
    TmmObjectBase* plainCell(int x, int y) {
        TmmObjectBase* cell = view->AddCell(x, y);
        cell->Caption.clear();
        cell->ShowText = false;
        cell->ImageIndex = -1;
        return cell;
    }

    // Repaints before each read, so a test can change a property and check the result in the next
    // line without asking for an update.
    QRgb pixel(int x, int y) {
        view->PaintBuffer();
        return view->buffer().pixel(x, y);
    }

    std::unique_ptr<TMindscape> view;
};

TEST_F(MindscapePaint, TitleBandBodyFooterAndBorderRings) {
    TmmObjectBase* cell = plainCell(50, 50);
    cell->ShowFooter = true;
    cell->BorderWidth = 2;
    cell->BorderColor = 0xFFFF0000;
    // The cell covers x 50 to 149 and y 50 to 124, with 20 rows of title at the top and 20 of
    // footer at the bottom. The border lies outside this area: two rings at x 49 and 48 on the
    // left, and starting at 150 on the right.
    EXPECT_EQ(pixel(60, 55), cell->CaptionColor);
    EXPECT_EQ(pixel(60, 85), cell->BodyColor);
    EXPECT_EQ(pixel(60, 120), cell->FooterColor);
    EXPECT_EQ(pixel(49, 60), 0xFFFF0000u);
    EXPECT_EQ(pixel(48, 60), 0xFFFF0000u);
    EXPECT_EQ(pixel(47, 60), kBackground);
    EXPECT_EQ(pixel(150, 60), 0xFFFF0000u);  // just right of the cell
    cell->ShowBorder = false;
    EXPECT_EQ(pixel(49, 60), kBackground);
}

TEST_F(MindscapePaint, IconSitsInTheTitleBand) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(0xFF00AA00);
    // The first icon is empty, so painting with the wrong index would leave the title band bare.
    // The view is given a pointer to this vector, which therefore has to live through the repaints
    // below.
    const std::vector<QIcon> icons{QIcon(), QIcon(QPixmap::fromImage(icon))};
    view->Images = &icons;
    TmmObjectBase* cell = plainCell(50, 50);
    cell->ImageIndex = 1;
    // The icon is inset by 2 pixels and is 16 wide, so it covers 52 to 67. The pixels at 51 and 68
    // show that it is neither shifted nor scaled.
    EXPECT_EQ(pixel(52, 52), 0xFF00AA00u);
    EXPECT_EQ(pixel(67, 67), 0xFF00AA00u);
    EXPECT_EQ(pixel(51, 52), cell->CaptionColor);
    EXPECT_EQ(pixel(68, 52), cell->CaptionColor);
}

TEST_F(MindscapePaint, PicturePositionsInTheBody) {
    QImage picture(10, 8, QImage::Format_ARGB32);
    picture.fill(0xFF0000FF);
    TmmObjectBase* cell =
        plainCell(100, 100);  // body 100..199 × 120..174, clip 103..196 × 123..171
    cell->Picture = picture;
    cell->HasPicture = true;
    struct Case {
        int position;
        QPoint inside;
        QPoint outside;
    } cases[] = {
        {ppLeft, {103, 123}, {113, 123}},      {ppRight, {196, 123}, {186, 123}},
        {ppTop, {145, 123}, {145, 131}},       {ppBottom, {145, 171}, {145, 163}},
        {ppTiled, {110, 128}, {150, 119}},     {ppCentered, {145, 143}, {145, 135}},
        {ppStretched, {196, 171}, {102, 130}},
    };
    // The clip is 94 × 49 and the picture 10 × 8. Right alignment starts at 197 - 10 = 187, so 186
    // is free. Centring starts at 103 + 84 / 2 = 145 across and 123 + 41 / 2 = 143 down, with the
    // half dropped. The outside points of the tiled and stretched cases lie beyond the clip, in
    // the title band and in the left inset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        cell->PicturePosition = c.position;
        EXPECT_EQ(pixel(c.inside.x(), c.inside.y()), 0xFF0000FFu);
        EXPECT_NE(pixel(c.outside.x(), c.outside.y()), 0xFF0000FFu);
    }
}

// Cells are painted in list order, each shadow just before its own cell. A shadow can therefore
// darken cells already painted, while later cells cover it.
TEST_F(MindscapePaint, ShadowsFallOnEarlierCellsOnly) {
    TmmObjectBase* earlier = plainCell(20, 20);
    TmmObjectBase* later = plainCell(60, 40);
    later->ShowShadow = true;
    later->ShadowOffsetX = -30;
    later->ShadowBlur = 2;
    // The shadow is moved 30 pixels left, so it starts near x 30. Point (40, 70) is on the earlier
    // cell's body and left of the later cell, which begins at 60.
    EXPECT_LT(qRed(pixel(40, 70)), 255);  // the later cell's shadow on the earlier body
    later->ShowShadow = false;
    earlier->ShowShadow = true;
    EXPECT_EQ(pixel(100, 100), later->BodyColor);        // the later cell covers the earlier shadow
    // The earlier cell ends at y 94 and the later one begins at x 60, so this point is bare
    // background that the shadow alone can darken.
    EXPECT_LT(qRed(pixel(40, 105)), qRed(kBackground));  // beside it the shadow shows
}

TEST_F(MindscapePaint, ACellSpanningTheWholeViewIsSkipped) {
    TmmObjectBase* cell = plainCell(-10, -10);
    cell->Width = 1000;
    cell->Height = 1000;
    EXPECT_EQ(pixel(200, 150), kBackground);
    cell->Width = 300;  // now its bottom-right corner lies inside the view
    cell->Height = 200;
    EXPECT_EQ(pixel(200, 150), cell->BodyColor);
}

TEST_F(MindscapePaint, BackgroundPictureModes) {
    QImage tile(4, 4, QImage::Format_ARGB32);
    tile.fill(0xFF000080);
    tile.setPixel(0, 0, 0xFFFFFF00);
    view->BackgroundPicture = tile;
    plainCell(0, 2000);  // makes the view scroll
    // The bar needs its range before it can move; without this call setValue(1) would be clamped
    // to 0 and the scrolling and fixed modes would look the same.
    view->UpdateView();
    view->verticalBar()->setValue(1);

    using enum TBackgroundPictureMode;
    view->BackgroundPictureMode = bpmTiledScrolling;  // tile rows start at document y 0
    // With the view scrolled by 1, row 3 shows document row 4, where a new 4-pixel tile begins. In
    // the fixed mode below, the tile begins at view row 4 instead.
    EXPECT_EQ(pixel(8, 3), 0xFFFFFF00u);
    view->BackgroundPictureMode = bpmTiledFixed;  // tile rows start at the view's top
    EXPECT_EQ(pixel(8, 4), 0xFFFFFF00u);
    view->BackgroundPictureMode = bpmCentered;
    // The tile's corner is at (400 - 4) / 2 = 198 and (300 - 4) / 2 = 148.
    EXPECT_EQ(pixel(198, 148), 0xFFFFFF00u);
    EXPECT_EQ(pixel(5, 5), kBackground);
    view->BackgroundPictureMode = bpmStretched;
    // Each tile pixel is stretched to 100 × 75, so the yellow one fills the top left block.
    EXPECT_EQ(pixel(25, 15), 0xFFFFFF00u);
    EXPECT_EQ(pixel(300, 200), 0xFF000080u);
    // Scaled smoothly: the yellow corner pixel fades into the navy around it instead
    // of ending in a hard step.
    const int edgeRed = qRed(pixel(100, 37));
    EXPECT_GT(edgeRed, 0x20);
    EXPECT_LT(edgeRed, 0xE0);
    view->ShowBackgroundPicture = false;
    EXPECT_EQ(pixel(50, 30), kBackground);
}

TEST_F(MindscapePaint, CornerSquareAndSelectionFrame) {
    const QRgb button = view->palette().color(QPalette::Button).rgba();
    EXPECT_EQ(pixel(399, 299), kBackground) << "no bars, no corner between them";
    plainCell(800, 600);  // scrolls both ways
    view->UpdateView();
    // The corner square covers 382 to 399 on both axes, and 381 is already background.
    EXPECT_EQ(pixel(399, 299), button);
    EXPECT_EQ(pixel(382, 282), button);
    EXPECT_EQ(pixel(381, 281), kBackground);
    TmmObjectBase* cell = plainCell(100, 100);
    cell->Selected = true;
    // The selection frame is two pixels wide, at x 94 and 95, and stands clear of the cell's edge
    // at 100.
    EXPECT_EQ(pixel(95, 150), button);  // no focus: button face
    EXPECT_EQ(pixel(94, 150), button);
    EXPECT_EQ(pixel(93, 150), kBackground);
    view->show();
    view->activateWindow();
    view->setFocus();
    // The window system grants activation some time after the request, so the highlight colour can
    // be checked only once focus has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    EXPECT_EQ(pixel(95, 150), view->palette().color(QPalette::Highlight).rgba());
}

// A painted overview against the picture checked in beside this test. Set
// QB_UPDATE_GOLDEN=1 to rewrite the picture after a deliberate change, and look at it.
TEST_F(MindscapePaint, GoldenOverview) {
    view->resize(240, 160);
    view->FrameWidth = 2;
    QImage tile(6, 6, QImage::Format_ARGB32);
    tile.fill(0xFFE8E8FF);
    tile.setPixel(0, 0, 0xFFB0B0FF);
    view->BackgroundPicture = tile;
    QImage thumbnail(20, 12, QImage::Format_ARGB32);
    thumbnail.fill(0xFF30A030);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(0xFFCC3300);
    const std::vector<QIcon> icons{QIcon(QPixmap::fromImage(icon))};
    view->Images = &icons;
    TmmObjectBase* a = plainCell(20, 20);
    a->ImageIndex = 0;
    a->ShowShadow = true;
    a->Picture = thumbnail;
    a->HasPicture = true;
    a->PicturePosition = ppTop;
    TmmObjectBase* b = plainCell(110, 60);
    b->ShowShadow = true;
    b->ShadowColor = 0xFF3050A0;
    b->ShadowOpacity = 200;
    b->CaptionColor = 0xFF80C0FF;
    b->BorderWidth = 1;
    b->ShowFooter = true;
    b->Selected = true;
    // The cells end at 210 and 135, and the slack of 100 added to the content takes the extent
    // past 240 × 160.
    view->UpdateView();  // the cells reach past the view: both bars and the corner show
    view->PaintBuffer();
    const QImage actual = view->buffer().convertToFormat(QImage::Format_ARGB32);
    const QString path = QStringLiteral(QB_OVERVIEW_GOLDEN_DIR "/overview.png");
    // After a rewrite the test goes on to load and compare the new file, which also proves that it
    // can be read back.
    if (qEnvironmentVariableIsSet("QB_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(QB_OVERVIEW_GOLDEN_DIR));
        ASSERT_TRUE(actual.save(path));
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            QRgb p = actual.pixel(x, y), q = expected.pixel(x, y);
            // Each colour channel may differ by 2, which absorbs small rounding differences in
            // blending. Alpha is not compared.
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qb
