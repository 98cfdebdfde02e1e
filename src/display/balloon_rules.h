#pragma once

#include <string>
#include <string_view>

// The rules of the annotation balloon and marker that need no window: the hint's text,
// where the balloon's parts go and which icon a marker shows. Plain C++ so that tables
// of cases can pin them down.
namespace qb {

inline constexpr size_t kBalloonTextLimit = 250;
inline constexpr size_t kBalloonWrapColumn = 50;
inline constexpr int kBalloonSeconds = 30;

// Breaks `text` into lines of at most `column` characters with CR LF, at a tab, space,
// hyphen or full stop. A space or tab where a line is broken is dropped, a hyphen or
// full stop stays at the end of its line; a run without such a character longer than
// `column` stays whole. Line breaks already in the text (CR LF or LF) are kept.
std::u16string wrapBalloonText(std::u16string_view text, size_t column = kBalloonWrapColumn);

// The balloon text of an annotation whose note reads `noteText`: its first 250
// characters, trimmed of spaces and control characters, wrapped at 50, then "...".
std::u16string balloonText(std::u16string_view noteText);

struct BalloonPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BalloonPoint&) const = default;
};
struct BalloonRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const BalloonRect&) const = default;
};

// Where the tail sits on the balloon: the tip of the tail is the point the balloon
// points at.
enum class TailPlace { BottomRight = 0, BottomLeft = 1, TopRight = 2, TopLeft = 3 };

inline constexpr int kBalloonTail = 20;
inline constexpr int kBalloonCorner = 7;

struct BalloonLayout {
    BalloonRect window;  // on the screen
    // Inside the window:
    BalloonPoint icon;
    BalloonPoint title;
    BalloonPoint text;
    BalloonRect body;  // the rounded rectangle
    BalloonPoint tailBase[2];
    BalloonPoint tailTip;
};

// Lays the balloon out for a title and a text of the given pixel sizes, pointing at
// `tip` (screen pixels) with its tail at `place`, kept inside `desktop`.
BalloonLayout layoutBalloon(BalloonPoint titleSize, BalloonPoint textSize, BalloonPoint tip,
                            TailPlace place, const BalloonRect& desktop);

// The marker's tail: at the bottom left when the point is nearer the screen's left edge
// than the balloon is wide, so the balloon opens to the right.
TailPlace markerTailPlace(int x, int balloonWidth);

// Which of the marker's two image lists it draws from: the first for a marker 16
// pixels high, the second for any other height.
inline constexpr int kLargeMarkerHeight = 16;
inline int markerImageList(int markerHeight) {
    return markerHeight == kLargeMarkerHeight ? 0 : 1;
}
// The icon index a marker draws: open icons follow the closed ones by 10.
inline constexpr int kOpenMarkerOffset = 10;
inline int markerImageIndex(int imageIndexOpen, bool open) {
    return open ? imageIndexOpen + kOpenMarkerOffset : imageIndexOpen;
}

}  // namespace qb
