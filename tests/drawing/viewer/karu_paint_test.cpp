/*
 * Checks where a doodle is placed in its control and how the scroll offset, the scroll bars and
 * the picture position stay in step. A shown control of known size is given a plain picture, then
 * moved by centring, dragging or scroll bar actions. The picture position is the negative of the
 * scroll offset once the picture is larger than the view. The last test needs no window, since it
 * loads properties and reads them back.
 */
#include "drawing/viewer/karu_paint.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include "qt_test_app.h"

namespace qb::drawing {
namespace {

DoodlePicture filled(int w, int h) {
    return {w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF336699)};
}

struct ShownDoodle {
    TKaruPaint paint;
    // The frame is removed so that the viewport starts at the control's full size, and the wait
    // lets the resize reach it before a test measures anything.
    explicit ShownDoodle(QSize size) {
        paint.setFrameShape(QFrame::NoFrame);
        paint.resize(size);
        paint.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&paint));
    }
};

TEST(KaruPaint, SmallDoodleIsCentredWithoutScrollBars) {
    ShownDoodle shown({400, 300});
    TKaruPaint& p = shown.paint;
    p.setPicture(filled(100, 50));
    // The free space is halved on each axis: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
    EXPECT_EQ(p.picturePosition(), QPoint(150, 125));
    EXPECT_EQ(p.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(p.verticalScrollBar()->maximum(), 0);
}

TEST(KaruPaint, LargeDoodleOpensOnItsCentrePixel) {
    ShownDoodle shown({400, 300});
    TKaruPaint& p = shown.paint;
    p.setPicture(filled(1000, 800));
    p.CentreOn(500, 400);
    // The viewport is measured here instead of assuming 400 × 300, because visible scroll bars
    // take room from it.
    QSize view = p.viewport()->size();
    EXPECT_EQ(p.picturePosition() + QPoint(500, 400), QPoint(view.width() / 2, view.height() / 2));
    EXPECT_GT(p.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(p.horizontalScrollBar()->value(), p.scrollOffset().x());
}

TEST(KaruPaint, LeftButtonPansRightButtonDoesNot) {
    ShownDoodle shown({400, 300});
    TKaruPaint& p = shown.paint;
    p.setPicture(filled(1000, 800));
    QPoint start = p.scrollOffset();
    QTest::mousePress(p.viewport(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(p.viewport(), QPoint(130, 120));
    QTest::mouseRelease(p.viewport(), Qt::RightButton, {}, QPoint(130, 120));
    EXPECT_EQ(p.scrollOffset(), start);
    // The drag is built by hand so that the move event reports no changed button but lists the
    // left one as held, which is how Qt describes a drag.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100),
                      p.viewport()->mapToGlobal(QPointF(100, 100)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(p.viewport(), &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 120),
                     p.viewport()->mapToGlobal(QPointF(130, 120)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p.viewport(), &move);
    // The picture follows the pointer, so moving it by (30, 20) lowers the offset by the same
    // amount.
    EXPECT_EQ(p.scrollOffset(), start - QPoint(30, 20));
}

TEST(KaruPaint, ScrollBarRequestsUseFixedSteps) {
    ShownDoodle shown({400, 300});
    TKaruPaint& p = shown.paint;
    p.setPicture(filled(1000, 800));
    QScrollBar* bar = p.horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(p.scrollOffset().x(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step adds 8 and the page step below adds 32, so the offset goes 0, 8, 40.
    EXPECT_EQ(p.scrollOffset().x(), 8);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(p.scrollOffset().x(), 40);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(p.scrollOffset().x(), bar->maximum());
    EXPECT_EQ(p.picturePosition().x(), -bar->maximum());
}

TEST(KaruPaint, StoredPropertiesSetPictureAndScale) {
    streaming::Object record;
    record.add("Scale", streaming::Value::extended(2));
    record.add("Bitmap.Data", streaming::Value::binary(writeDoodlePicture(filled(3, 2))));
    TKaruPaint p;
    p.applyStoredProperties(record);
    EXPECT_EQ(p.Scale(), 2);
    EXPECT_EQ(p.picture().size(), QSize(3, 2));
    // Pixel (2, 1) is the last of the 3 × 2 picture, so a short read would show here.
    EXPECT_EQ(p.picture().pixel(2, 1), 0xFF336699);
    streaming::Object damaged;
    damaged.add("Bitmap.Data",
                streaming::Value::binary(std::vector<uint8_t>{9, 0, 0, 0, 9, 0, 0, 0}));
    // A picture that cannot be read replaces the good one with a null picture; the old one does
    // not stay.
    p.applyStoredProperties(damaged);
    EXPECT_TRUE(p.picture().isNull());
}

}  // namespace
}  // namespace qb::drawing
