/*
 * Checks the plain functions behind the hint balloons, with no window involved: how a note's text
 * is cut, trimmed and wrapped, where a balloon of given label sizes lies on the desktop, and which
 * side its tail takes near the left edge. Text passes through balloonText, whose result shows the
 * same wrapping that wrapBalloonText is tested for on its own. Layout goes from label sizes and a
 * target point to a window rectangle, with the inner parts given relative to that window.
 */
#include "display/balloon_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

// Each UTF-16 unit becomes one char, so this holds only for ASCII; the notes and expected texts
// here stay within that.
std::string narrow(const std::u16string& text) {
    return {text.begin(), text.end()};
}

TEST(BalloonRules, WrapsAtBreakCharacters) {
    struct Case {
        const char16_t* text;
        // A line may fill the column exactly: "three four" is 10 long and stays whole at 10.
        size_t column;
        const char* wrapped;
    } cases[] = {
        {u"", 50, ""},
        {u"short enough", 50, "short enough"},
        {u"one two three four", 10, "one two\r\nthree four"},
        {u"well-known words", 6, "well-\r\nknown\r\nwords"},
        {u"end. Next", 5, "end.\r\nNext"},
        {u"ab\tcd", 2, "ab\r\ncd"},
        {u"ab   cd", 2, "ab\r\ncd"},
        // A run with nowhere to break stays whole and breaks at the first chance.
        {u"abcdefghijkl mn", 5, "abcdefghijkl\r\nmn"},
        {u"abcdefghij", 5, "abcdefghij"},
        // Breaks already there start a new count.
        {u"ab\r\ncd ef", 5, "ab\r\ncd ef"},
        {u"abc def\nghi", 5, "abc\r\ndef\r\nghi"},
        {u"12345", 5, "12345"},
    };
    // Blanks at a break are dropped, however many there are, while a hyphen or full stop stays at
    // the line's end. A lone \n comes out as \r\n.
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        EXPECT_EQ(narrow(wrapBalloonText(c.text, c.column)), c.wrapped);
    }
}

TEST(BalloonRules, BalloonTextIsTheTrimmedWrappedBeginningWithAnEllipsis) {
    // 80 words of 5 give 400 characters. The cut at 250 leaves 50 words, and each line takes ten
    // of them: 49 characters, with no room for an eleventh word.
    std::u16string words;
    while (words.size() < 400) words += u"abcd ";
    const std::string line = "abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd";
    struct Case {
        std::u16string note;
        std::string balloon;
    } cases[] = {
        {u"", "..."},
        {u" \r\n\t hi \t\r\n", "hi..."},
        {words, line + "\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n" + line + "..."},
        {std::u16string(10000, u'x'), std::string(250, 'x') + "..."},
        // The cut comes before the trimming: what is left of 250 is trimmed.
        {std::u16string(249, u' ') + u"ab", "a..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.note).substr(0, 40));
        EXPECT_EQ(narrow(balloonText(c.note)), c.balloon);
    }
}

// Width is 10 + 100 + 10, as the text is the wider label. Height with the tail below is 12 + 13 +
// 8 + 26 + 30 = 89. The tail sits 20 in from the window's side, so BottomRight at x 500 gives left
// 500 - 100 = 400.
TEST(BalloonRules, TailTipLiesOnThePoint) {
    const BalloonRect desktop{0, 0, 1920, 1080};
    const BalloonPoint title{40, 13}, text{100, 26};
    // Tail below: 120 × 89 (text at 33, 30 below it); above: 120 × 85 (labels from 28).
    struct Case {
        TailPlace place;
        BalloonPoint tip;
        BalloonRect window;
        BalloonPoint titleAt;
    } cases[] = {
        {TailPlace::BottomRight, {500, 400}, {400, 311, 120, 89}, {34, 12}},
        {TailPlace::BottomLeft, {500, 400}, {480, 311, 120, 89}, {34, 12}},
        {TailPlace::TopRight, {500, 400}, {400, 398, 120, 85}, {34, 28}},
        {TailPlace::TopLeft, {500, 400}, {480, 398, 120, 85}, {34, 28}},
        // Kept inside the desktop.
        {TailPlace::BottomLeft, {5, 30}, {0, 0, 120, 89}, {34, 12}},
        {TailPlace::BottomRight, {1915, 1075}, {1800, 986, 120, 89}, {34, 12}},
        {TailPlace::TopLeft, {1900, 1070}, {1800, 995, 120, 85}, {34, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        const BalloonLayout l = layoutBalloon(title, text, c.tip, c.place, desktop);
        EXPECT_EQ(l.window, c.window);
        EXPECT_EQ(l.title, c.titleAt);
        EXPECT_EQ(l.text, (BalloonPoint{10, c.titleAt.y + 13 + 8}));
        const bool below = c.place == TailPlace::BottomRight || c.place == TailPlace::BottomLeft;
        EXPECT_EQ(l.body.height, l.window.height - kBalloonTail);
        EXPECT_EQ(l.body.top, below ? 0 : kBalloonTail);
        EXPECT_EQ(l.tailBase[0].y, below ? l.body.height : kBalloonTail);
        EXPECT_EQ(l.tailBase[1].x - l.tailBase[0].x, kBalloonTail);
        // Only the cases at x 500 keep their window unmoved. With the tail above, the window
        // starts 2 higher than the point.
        if (c.tip.x == 500) {
            EXPECT_EQ(l.window.left + l.tailTip.x, c.tip.x);
            EXPECT_EQ(l.window.top + l.tailTip.y, below ? c.tip.y : c.tip.y - 2);
        }
    }
}

// The title needs 34 + 200 + 10 = 244, the text only 120. Empty labels still leave the fixed
// spacing in the height.
TEST(BalloonRules, WiderLabelSetsTheWidth) {
    const BalloonRect desktop{0, 0, 1920, 1080};
    // The title starts at 34, the text at 10.
    EXPECT_EQ(layoutBalloon({200, 13}, {100, 13}, {900, 500}, TailPlace::BottomLeft, desktop)
                  .window.width,
              244);
    EXPECT_EQ(
        layoutBalloon({0, 0}, {0, 0}, {900, 500}, TailPlace::BottomLeft, desktop).window.height,
        12 + 8 + 30);
}

// The limit itself belongs to the right-hand tail; one less puts the tail on the left, so the
// window extends to the right.
TEST(BalloonRules, MarkerBalloonOpensRightNearTheLeftEdge) {
    EXPECT_EQ(markerTailPlace(119, 120), TailPlace::BottomLeft);
    EXPECT_EQ(markerTailPlace(120, 120), TailPlace::BottomRight);
}

}  // namespace
}  // namespace qb
