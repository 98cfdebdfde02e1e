/*
 * Drives a TBlockViewer as a user and a host program would, through scroll bars, wheel events,
 * setters and streams, and checks positions, back buffer pixels and the document it ends up
 * holding. ShownViewer supplies a visible 600 x 400 viewer for tests that depend on layout or
 * painting; the loading tests use a bare viewer. Positions are in document units, and DocToDevice
 * and DeviceToDoc convert to and from pixels. After the paper changes, the layout has to be
 * refreshed before it is read.
 */
#include "drawing/viewer/block_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "streaming/component_reader.h"
#include "qt_test_app.h"
#include "streaming/text_form.h"

namespace qb::drawing {
namespace {

// Returns a view, not a copy, so the text must outlive every use of the span.
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The frame is removed so that it takes no pixels from the viewport. The layout depends on the
// real window size, so the constructor waits until the window is exposed before it refreshes the
// view.
struct ShownViewer {
    TBlockViewer viewer;
    explicit ShownViewer(QSize size = {600, 400}) {
        viewer.setFrameShape(QFrame::NoFrame);
        viewer.resize(size);
        viewer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        viewer.RefreshView();
    }
};

TEST(BlockViewer, PageViewOpensOnThePagesTopLeftCorner) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    EXPECT_EQ(v.ViewKind(), TViewKind::vkPage);
    // The canvas is three times the paper in each direction: 3 x 8.27 = 24.81 and 3 x 11.69 =
    // 35.07.
    EXPECT_NEAR(v.viewLayout().canvasWidth, 24.81, 1e-5);
    EXPECT_NEAR(v.viewLayout().canvasHeight, 35.07, 1e-5);
    QPointF corner = v.DocToDevice(0, 0);
    EXPECT_NEAR(corner.x(), 18, 1e-9);
    EXPECT_NEAR(corner.y(), 18, 1e-9);
    // At scale 1 an inch is 96 pixels, so 96 across and 48 down come back as 1 and 0.5.
    QPointF back = v.DeviceToDoc(corner.x() + 96, corner.y() + 48);
    EXPECT_NEAR(back.x(), 1, 1e-9);
    EXPECT_NEAR(back.y(), 0.5, 1e-9);
    EXPECT_GT(v.verticalScrollBar()->maximum(), 0);
}

// The page takes 192 x 96 pixels, which fits in the 600 x 400 window.
TEST(BlockViewer, SmallBlankPageHasNoScrollBars) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    v.document()->Paper.Width = 2;
    v.document()->Paper.Height = 1;
    v.setViewKind(TViewKind::vkBlank);
    EXPECT_EQ(v.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(v.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(v.scrollPosition(), QPointF(0, 0));
}

TEST(BlockViewer, ScrollRequestsMoveInDocumentUnits) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    QScrollBar* bar = v.verticalScrollBar();
    // This is a reference, so the checks below read the viewer's current layout.
    const ViewerLayout& l = v.viewLayout();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(v.scrollPosition().y(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_DOUBLE_EQ(v.scrollPosition().y(), 1);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_NEAR(v.scrollPosition().y(), l.canvasHeight - l.visibleHeight, 0.01);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // The bottom position is the canvas height less one visible height; a page step up takes off
    // one more.
    EXPECT_NEAR(v.scrollPosition().y(), l.canvasHeight - 2 * l.visibleHeight, 0.01);
}

TEST(BlockViewer, WheelNotchScrollsOneUnit) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    double before = v.scrollPosition().y();
    // Qt reports one wheel notch as 120, positive when turned away from the user, so this one
    // scrolls up by a unit. The page view opens below the top of the canvas, which leaves room for
    // it.
    QWheelEvent up(QPointF(50, 50), v.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.viewport(), &up);
    EXPECT_DOUBLE_EQ(v.scrollPosition().y(), before - 1);
    QWheelEvent down(QPointF(50, 50), v.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.viewport(), &down);
    EXPECT_DOUBLE_EQ(v.scrollPosition().y(), before);
}

TEST(BlockViewer, ResetsTheViewOnlyWhenASettingChanges) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    v.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // Rulers are already on, so this call must leave the scroll position alone. Switching them off
    // is a real change and brings the view back to the page corner, now at pixel 0 and not 18
    // because the rulers no longer take up space.
    v.setShowRulers(true);
    EXPECT_EQ(v.scrollPosition().y(), 0);
    v.setShowRulers(false);
    EXPECT_DOUBLE_EQ(v.scrollPosition().y(), v.viewLayout().pageY);
    EXPECT_EQ(v.DocToDevice(0, 0), QPointF(0, 0));
}

TEST(BlockViewer, RulerStepFollowsTheZoom) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    v.setScale(0.25f);
    v.repaint();
    // At a quarter scale an inch is 24 pixels, so a step of 3 spaces the marks 72 pixels apart. In
    // millimetres at full scale a step of 10 gives about 38 pixels.
    EXPECT_EQ(v.currentRulerStep(), 3);
    v.setUnitType(UnitType::Millimeter);
    v.setScale(1);
    v.repaint();
    EXPECT_EQ(v.currentRulerStep(), 10);
}

// Compares the whole ARGB value, so smoothed or translucent pixels are not counted.
int countColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST(BlockViewer, FixedGridDrawsDotsOnlyWhenTheyAreApart) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    v.setShowGrid(true);
    v.setGridKind(TGridKind::gkFixed);
    v.setGridHSize(0.04);  // 3.84 pixels
    v.setGridVSize(0.04);
    v.renderBackBuffer(std::nullopt);
    EXPECT_GT(countColour(v.backBuffer(), 0xFFBBBBBB), 100);
    // Only the horizontal spacing shrinks; the vertical one stays at 3.84 pixels. One direction
    // being too close is enough to hide the whole grid.
    v.setGridHSize(0.03);  // 2.88 pixels
    v.renderBackBuffer(std::nullopt);
    EXPECT_EQ(countColour(v.backBuffer(), 0xFFBBBBBB), 0);
}

TEST(BlockViewer, PageSitsOnTheDeskWithShadowAndBorder) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    v.document()->Paper.Width = 2;
    v.document()->Paper.Height = 1;
    v.RefreshView();
    v.renderBackBuffer(std::nullopt);
    const QImage& b = v.backBuffer();
    QPoint corner = v.DocToDevice(0, 0).toPoint();
    // Two inches and one inch from (18, 18) put this corner at (210, 114).
    QPoint farCorner = v.DocToDevice(2, 1).toPoint();
    EXPECT_EQ(corner, QPoint(18, 18));
    EXPECT_EQ(b.pixel(farCorner + QPoint(20, 20)), 0xFF707070u);  // desk
    EXPECT_EQ(b.pixel(corner), 0xFF000000u);                      // border
    EXPECT_EQ(b.pixel(corner + QPoint(5, 5)), 0xFFFFFFFFu);       // paper
    EXPECT_EQ(b.pixel(farCorner + QPoint(-10, 1)), 0xFF202020u);  // shadow below
    EXPECT_EQ(b.pixel(farCorner + QPoint(1, -10)), 0xFF202020u);  // shadow right
    // Still desk just under the page's left end: the shadow is shifted to the right and does not
    // start at the page's own edge.
    EXPECT_EQ(b.pixel(QPoint(corner.x() + 1, farCorner.y() + 1)), 0xFF707070u);
}

TEST(BlockViewer, LoadFromStreamFallsBack) {
    std::string text =
        "object BlockDocument: BlockDocument\n object Root\n  object R: Rect\n  end\n end\nend\n";
    auto binary = streaming::convertTextToBinary(bytesOf(text)).value();
    // Three stray bytes in front make the binary readable only from position 3.
    std::vector<uint8_t> prefixed{1, 2, 3};
    prefixed.insert(prefixed.end(), binary.begin(), binary.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        size_t position;
        size_t blocks;
    };
    const Case cases[] = {
        {"binary at the position", prefixed, 3, 1},
        {"text form", std::vector<uint8_t>(text.begin(), text.end()), 0, 1},
        {"binary from the start after a wrong position", binary, 5, 1},
        {"position past the end", binary, 1000, 1},
        {"garbage", {1, 2, 3}, 0, 0},
    };
    // One viewer serves every case, so each load must replace the previous document; garbage has
    // to leave an empty document, not the last one and not null.
    TBlockViewer v;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v.LoadFromStream(c.data, c.position);
        ASSERT_NE(v.document(), nullptr);
        EXPECT_EQ(v.document()->root().children().size(), c.blocks);
    }
    v.LoadFromStream(binary);
    BlockDocument again;
    ASSERT_TRUE(again.ReadBinary(v.SaveToStream()).ok());
    EXPECT_EQ(again.root().children().size(), 1u);
}

TEST(BlockViewer, DamagedDrawingShowsTheBlocksBeforeTheFaultAndSaysWhere) {
    // Two rectangles, then a record of a class nobody registered.
    std::string text =
        "object BlockDocument: BlockDocument\n object Root\n  object A: Rect\n  end\n"
        "  object B: Rect\n  end\n  object S: Spaceship\n  end\n end\nend\n";
    auto binary = streaming::convertTextToBinary(bytesOf(text)).value();
    // The expected offset is taken from the component reader, which accepts the unregistered
    // class: child 0 is Root, and its child 2 is the Spaceship record.
    const int64_t unknownAt =
        streaming::readComponent(binary).value().children[0].children[2].offset;
    TBlockViewer v;
    v.LoadFromStream(binary);
    ASSERT_NE(v.document(), nullptr);
    EXPECT_EQ(v.document()->root().children().size(), 2u);
    ASSERT_EQ(v.document()->diagnostics.size(), 1u);
    EXPECT_EQ(v.document()->diagnostics[0].message, "unknown class 'Spaceship'");
    EXPECT_EQ(v.document()->diagnostics[0].offset, unknownAt);
}

TEST(BlockViewer, DocumentsAreConvertedToTheViewersUnit) {
    TBlockViewer v;
    v.setUnitType(UnitType::Pt);
    std::string text =
        "object BlockDocument: BlockDocument\n object Root\n  object R: Rect\n Width = 2\n"
        "  end\n end\nend\n";
    v.LoadFromStream(bytesOf(text));
    EXPECT_EQ(v.document()->unitType(), UnitType::Pt);
    // The drawing is stored in inches, so a width of 2 becomes 144 points on loading. The grid
    // follows the unit too: 3.6 points are 0.05 inch.
    EXPECT_EQ(v.document()->root().children()[0]->Width, 144);
    EXPECT_NEAR(v.GridHSize(), 3.6, 1e-5);
}

TEST(BlockViewer, RepaintRequestsAreMergedIntoOneRender) {
    ShownViewer shown;
    TBlockViewer& v = shown.viewer;
    // Lets the paints left over from showing the window finish, so that they are not counted
    // below.
    QApplication::processEvents();
    int before = v.renderCount();
    Root& root = v.document()->root();
    // All five requests arrive before the event loop runs again, so they must end in a single
    // render.
    for (int i = 0; i < 5; ++i) {
        const double rect[] = {0.1 * i, 0.1, 0.1 * i + 0.2, 0.3};
        root.Notify(kNotifyInvalidateRect, rect);
    }
    QApplication::processEvents();
    // A second pass handles whatever the first one queued.
    QApplication::processEvents();
    EXPECT_EQ(v.renderCount(), before + 1);
    // Adding a block has to request a repaint by itself, with no explicit Notify.
    root.AddChild(createBlock(BlockClass::Rect));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(v.renderCount(), before + 2);
}

}  // namespace
}  // namespace qb::drawing
