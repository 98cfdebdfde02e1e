/*
 * Does the balloon's text wrapping and geometry on plain characters and integers, without a window
 * or a font. balloonText shortens and trims a note, wrapBalloonText splits it at line feeds, and
 * wrapParagraph appends the wrapped lines to one shared vector. layoutBalloon takes sizes already
 * measured, first places everything within the window and then the window on the desktop.
 */
#include "display/balloon_rules.h"

#include <algorithm>
#include <vector>

namespace qb {
namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool isBreak(char16_t c) {
    return isBlank(c) || c == u'-' || c == u'.';
}

// Greedy wrapping: characters are scanned once, and a line is cut only when one falls beyond the
// column, at the latest break place seen. "one two three" at column 8 is cut when the scan reaches
// the "t" of "three", giving "one two" and "three". Columns count UTF-16 units.
void wrapParagraph(std::u16string_view text, size_t column, std::vector<std::u16string>& lines) {
    size_t start = 0;
    size_t breakAfter = 0;  // one past the last hyphen or full stop of the line, 0 if none
    size_t lastBlank = 0;   // one past the last blank of the line, 0 if none
    auto skipBlanks = [&](size_t from) {
        while (from < text.size() && isBlank(text[from])) ++from;
        return from;
    };
    auto pushLine = [&](size_t end) {
        while (end > start && isBlank(text[end - 1])) --end;
        lines.emplace_back(text.substr(start, end - start));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (i < start) continue;  // blanks skipped at a break
        if (i - start >= column) {
            // A blank right after a full line ends it without looking back, so words that fill the
            // column exactly stay: "one two" fits column 7.
            if (isBlank(text[i])) {
                pushLine(i);
                start = skipBlanks(i);
            } else if (const size_t cut = std::max(breakAfter, lastBlank); cut > start) {
                pushLine(cut);
                start = skipBlanks(cut);
            }
            // The cut was at the later break place, so none remains between it and i. With no
            // place to cut, the line runs on past the column until the next blank, hyphen or full
            // stop.
            breakAfter = lastBlank = 0;
            // This character is one of the skipped blanks and must not count as a break place of
            // the new line.
            if (i < start) continue;
        }
        if (isBlank(text[i]))
            lastBlank = i + 1;
        else if (isBreak(text[i]))
            breakAfter = i + 1;
    }
    // An empty paragraph still gives one empty line, so blank lines in the text survive; blanks
    // skipped up to the end add none.
    if (start < text.size() || lines.empty() || text.empty())
        lines.emplace_back(text.substr(std::min(start, text.size())));
}

}  // namespace

std::u16string wrapBalloonText(std::u16string_view text, size_t column) {
    std::vector<std::u16string> lines;
    size_t from = 0;
    while (true) {
        const size_t lf = text.find(u'\n', from);
        std::u16string_view paragraph = text.substr(from, lf == text.npos ? text.npos : lf - from);
        // CRLF and LF input give the same result, as the lines are joined with CRLF below.
        if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
        wrapParagraph(paragraph, std::max<size_t>(column, 1), lines);
        if (lf == text.npos) break;
        from = lf + 1;
    }
    std::u16string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += u"\r\n";
        out += lines[i];
    }
    return out;
}

std::u16string balloonText(std::u16string_view noteText) {
    // The limit applies before trimming, so leading blanks use up part of it, and blanks left at
    // the cut are trimmed before the dots are added.
    std::u16string_view text = noteText.substr(0, kBalloonTextLimit);
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return wrapBalloonText(text) + u"...";
}

BalloonLayout layoutBalloon(BalloonPoint titleSize, BalloonPoint textSize, BalloonPoint tip,
                            TailPlace place, const BalloonRect& desktop) {
    const bool tailBelow = place == TailPlace::BottomRight || place == TailPlace::BottomLeft;
    const bool tailRight = place == TailPlace::BottomRight || place == TailPlace::TopRight;
    // With the tail above, the labels move down by the tail and a little more.
    const int down = tailBelow ? 0 : 16;
    BalloonLayout l;
    l.icon = {10, 10 + down};
    l.title = {34, 12 + down};
    l.text = {10, l.title.y + titleSize.y + 8};
    // The wider of the two labels decides. A title of 100 × 13 and a text of 200 × 26 with the
    // tail below give a text top of 33, a width of 220 and a height of 89.
    const int width = std::max(l.title.x + titleSize.x, l.text.x + textSize.x) + 10;
    const int textBottom = l.text.y + textSize.y;
    const int height = textBottom + (tailBelow ? 30 : 10);
    l.body = {0, tailBelow ? 0 : kBalloonTail, width, height - kBalloonTail};
    const int tipX = tailRight ? width - kBalloonTail : kBalloonTail;
    const int edge = tailBelow ? height - kBalloonTail : kBalloonTail;
    l.tailTip = {tipX, tailBelow ? height : 0};
    // One foot of the tail is level with the tip and the other lies kBalloonTail further towards
    // the middle, so the tail is a right-angled triangle.
    l.tailBase[0] = {tailRight ? tipX - kBalloonTail : tipX, edge};
    l.tailBase[1] = {tailRight ? tipX : tipX + kBalloonTail, edge};
    // Chosen so that left + tipX equals tip.x on either side.
    int left = tailRight ? tip.x - width + kBalloonTail : tip.x - kBalloonTail;
    int top = tailBelow ? tip.y - height : tip.y - 2;
    // Near an edge the whole window shifts, tail included: 220 pixels on a 1920-pixel desktop
    // starting at 0 begin at 1700 at most. The outer max lets the left and top edges win when the
    // window is larger than the desktop.
    left = std::max(desktop.left, std::min(left, desktop.left + desktop.width - width));
    top = std::max(desktop.top, std::min(top, desktop.top + desktop.height - height));
    l.window = {left, top, width, height};
    return l;
}

TailPlace markerTailPlace(int x, int balloonWidth) {
    // For a balloon 220 wide, a marker at x = 100 lacks room on its left, so the balloon extends
    // to the right; at x = 300 it extends to the left.
    return x < balloonWidth ? TailPlace::BottomLeft : TailPlace::BottomRight;
}

}  // namespace qb
