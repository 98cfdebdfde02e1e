/*
 * Drives the note marker as a reader would: clicks open and close its pop-up, and mouse moves
 * bring up its balloon. The hot marker, the hover timer and the function that finds the widget
 * under the cursor are static, shared by the markers, so the tests set that function before
 * sending a move and put it back afterwards. A mouse move makes a marker hot; hoverTick later asks
 * what lies under the cursor and ends the hover once it is something else.
 */
#include "display/karu_rv_annotate.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "qt_test_app.h"
#include "richtext/control_fixtures.h"

namespace qb {
namespace {

using test::Value;

QImage solid(QRgb color, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The event goes straight to the marker and the real cursor stays where it is, which is why
// pointAt must tell the hover check the same story.
void moveMouseOver(TKaruRVAnnotate& marker) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), marker.mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&marker, &move);
}

// Markers are locals of each test and page_ is a member, so they are destroyed first and take
// themselves off their parent before it goes.
class MarkerTest : public ::testing::Test {
protected:
    // The lookup is static and outlives the test; left in place, it would hand later tests a
    // pointer to a destroyed widget.
    void TearDown() override {
        TKaruRVAnnotate::setWidgetUnderCursor(
            [] { return QApplication::widgetAt(QCursor::pos()); });
    }
    void pointAt(QWidget* widget) {
        TKaruRVAnnotate::setWidgetUnderCursor([widget] { return widget; });
    }
    QWidget page_;
};

TEST_F(MarkerTest, ClickShowsAndHidesThePopupRememberingItsSize) {
    page_.resize(300, 200);
    page_.show();
    TKaruRVAnnotate marker(&page_);
    marker.move(40, 30);
    marker.show();
    EXPECT_FALSE(marker.open());

    QTest::mouseClick(&marker, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(marker.open());
    EXPECT_TRUE(marker.popup().isVisible());
    EXPECT_EQ(marker.popup().size(), QSize(200, 200));
    // The pop-up's top left corner meets the marker's bottom left corner, in screen coordinates.
    EXPECT_EQ(marker.popup().pos(), marker.mapToGlobal(QPoint(0, marker.height())));

    // The size is read when the pop-up closes, so a resize while it is open is what LastWidth and
    // LastHeight carry to the next opening.
    marker.popup().resize(320, 240);
    QTest::mouseClick(&marker, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(marker.open());
    EXPECT_FALSE(marker.popup().isVisible());
    EXPECT_EQ(marker.LastWidth, 320);
    EXPECT_EQ(marker.LastHeight, 240);

    QTest::mouseClick(&marker, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(marker.popup().size(), QSize(320, 240));
    // Closing the window acts as a click on the marker.
    marker.popup().close();
    EXPECT_FALSE(marker.open());
    EXPECT_FALSE(marker.popup().isVisible());
}

// The first list holds 16-pixel red icons, the second 10-pixel blue ones. Only a marker exactly 16
// high uses the first; 20 falls to the second just as 10 does.
TEST_F(MarkerTest, IconComesFromTheListMatchingTheMarkerHeight) {
    struct Case {
        int height;
        QRgb color;
    } cases[] = {{16, 0xFFFF0000}, {10, 0xFF0000FF}, {20, 0xFF0000FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TKaruRVAnnotate marker;
        marker.resize(10, c.height);
        marker.ImageIndexOpen = 3;
        std::vector<int> asked;
        // The comma operator notes the index asked for and then yields the image.
        marker.setImageLists([&](int i) { return asked.push_back(i), solid(0xFFFF0000, 16); },
                             [&](int i) { return asked.push_back(i), solid(0xFF0000FF, 10); });
        EXPECT_EQ(marker.grab().toImage().pixel(5, 5), c.color);
        marker.Click();
        marker.grab();
        // Each painting asks once. The closed marker asks for ImageIndexOpen itself, 3, and the
        // open one for the image ten further on, 13.
        EXPECT_EQ(asked, (std::vector<int>{3, 13}));
        marker.Click();
    }
}

TEST_F(MarkerTest, WithoutImageListsNothingIsDrawn) {
    TKaruRVAnnotate marker;
    marker.ImageIndexOpen = 0;
    // The translucent attribute and a render call without the window background flag keep Qt's own
    // background out, so a pixel still at 0 shows that the marker painted nothing.
    marker.setAttribute(Qt::WA_TranslucentBackground);
    QImage image(marker.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    marker.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixel(5, 8), 0u);
}

TEST_F(MarkerTest, HoverShowsTheBalloonUntilTheMouseLeaves) {
    page_.resize(600, 400);
    page_.show();
    TKaruRVAnnotate marker(&page_);
    marker.move(300, 100);
    marker.show();
    std::u16string note;
    while (note.size() < 400) note += u"word ";
    marker.applyStoredProperties(
        test::controlRecord("TKaruRVAnnotate", test::annotationProperties(u"Remark", note)));
    QSignalSpy entered(&marker, &TKaruRVAnnotate::mouseEntered);
    QSignalSpy left(&marker, &TKaruRVAnnotate::mouseLeft);

    // The lookup is set before the move, so that a hover check finds the marker under the cursor.
    pointAt(&marker);
    moveMouseOver(marker);
    EXPECT_TRUE(marker.hot());
    EXPECT_EQ(TKaruRVAnnotate::hotMarker(), &marker);
    EXPECT_EQ(entered.count(), 1);
    const TBalloon& balloon = marker.balloon();
    ASSERT_TRUE(balloon.isVisible());
    EXPECT_EQ(balloon.title(), "Remark");
    EXPECT_EQ(balloon.text(), QString::fromStdU16String(balloonText(note)));
    // Milliseconds: the balloon's hide timer is set to 30 seconds, while the hover check runs
    // eight times a second.
    EXPECT_EQ(balloon.hideTimer().interval(), 30000);
    EXPECT_TRUE(TKaruRVAnnotate::hoverTimer()->isActive());
    EXPECT_EQ(TKaruRVAnnotate::hoverTimer()->interval(), 125);

    // Still over the marker: the timer finds nothing to do.
    TKaruRVAnnotate::hoverTick();
    EXPECT_TRUE(marker.hot());

    // Moving on to the page ends the hover at the next tick: balloon hidden, timer stopped,
    // mouseLeft sent once and no hot marker left.
    pointAt(&page_);
    TKaruRVAnnotate::hoverTick();
    EXPECT_FALSE(marker.hot());
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_FALSE(TKaruRVAnnotate::hoverTimer()->isActive());
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(TKaruRVAnnotate::hotMarker(), nullptr);
}

TEST_F(MarkerTest, AnOpenNoteShowsNoBalloonAndAnotherMarkerTakesOverTheHover) {
    page_.show();
    TKaruRVAnnotate first(&page_), second(&page_);
    second.move(40, 0);
    first.show();
    second.show();
    EXPECT_EQ(TKaruRVAnnotate::hoverTimer(), TKaruRVAnnotate::hoverTimer());
    // The click opens the note. Hovering still makes the marker hot, but the balloon stays away
    // while the pop-up shows the note.
    first.Click();
    pointAt(&first);
    moveMouseOver(first);
    EXPECT_TRUE(first.hot());
    EXPECT_FALSE(first.balloon().isVisible());

    // The second marker's move event alone ends the first one's hover; no tick is needed in
    // between.
    pointAt(&second);
    moveMouseOver(second);
    EXPECT_FALSE(first.hot());
    EXPECT_TRUE(second.hot());
    // An empty title takes the pop-up's caption.
    EXPECT_EQ(second.balloon().title(), second.popup().windowTitle());
    EXPECT_EQ(second.balloon().text(), "...");
}

// The second marker shares the first one's timer, and the timer is gone once both are destroyed.
// This relies on no marker surviving from an earlier test.
TEST_F(MarkerTest, OneHoverTimerLivesAsLongAsAMarker) {
    {
        TKaruRVAnnotate first;
        const QTimer* timer = TKaruRVAnnotate::hoverTimer();
        ASSERT_NE(timer, nullptr);
        TKaruRVAnnotate second;
        EXPECT_EQ(TKaruRVAnnotate::hoverTimer(), timer);
    }
    EXPECT_EQ(TKaruRVAnnotate::hoverTimer(), nullptr);
}

TEST_F(MarkerTest, TitleEditAndCaptionFollowEachOther) {
    TKaruRVAnnotate marker;
    marker.setTitleCaption("First");
    EXPECT_EQ(marker.popup().titleEdit().text(), "First");
    // The keys go in after the text already there, and the caption is updated as they arrive, with
    // the pop-up never opened.
    QTest::keyClicks(&marker.popup().titleEdit(), " and second");
    EXPECT_EQ(marker.TitleCaption(), "First and second");
}

// Stored values that are huge, cut short or of the wrong kind must still leave a marker that can
// be hovered. The bytes FF FF FF 7F announce 2147483647 bytes where one follows.
TEST_F(MarkerTest, HostileValuesStillGiveAMarker) {
    struct Case {
        const char* what;
        std::vector<streaming::Property> properties;
    } cases[] = {
        {"1 MB title", test::annotationProperties(std::u16string(1 << 20, u'T'), u"note")},
        {"empty note", test::annotationProperties(u"t", u"")},
        {"10,000 characters", test::annotationProperties(u"t", std::u16string(10000, u'n'))},
        {"note longer than its bytes",
         {{"KaruRVAnnotate", Value::binary(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 1}), -1}}},
        {"note of garbage",
         {{"KaruRVAnnotate", Value::binary(test::lengthPrefixed(std::vector<uint8_t>(64, 0xEE))),
           -1}}},
        {"wrong kinds",
         {{"TitleCaption", Value::integerValue(5), -1},
          {"LastWidth", Value::text(u"wide"), -1},
          {"KaruRVAnnotate", Value::integerValue(1), -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKaruRVAnnotate marker;
        marker.applyStoredProperties(test::controlRecord("TKaruRVAnnotate", c.properties));
        pointAt(&marker);
        moveMouseOver(marker);
        // At most 250 characters of the note, five line breaks of two characters each, and the
        // three dots.
        EXPECT_LE(marker.balloon().text().size(), 250 + 2 * 5 + 3);
        EXPECT_TRUE(marker.balloon().text().endsWith("..."));
        // The stored text "wide" is no number, so the default width stays.
        EXPECT_EQ(marker.LastWidth, 200);
    }
}

}  // namespace
}  // namespace qb
