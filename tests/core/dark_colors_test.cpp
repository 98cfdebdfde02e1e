/*
 * Checks how colours are turned over for a dark page and kept readable there. darkColor maps a
 * colour and darkBackground a background; readableOn then moves the mapped text until it contrasts
 * enough with the mapped background. The tests measure the results by luminance, contrast ratio
 * and hue instead of fixed output colours, and the last one runs the whole chain over a grid of
 * colours.
 */
#include "core/dark_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb {
namespace {

constexpr RgbBytes kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Steps that divide 255 reach both ends of a channel: 51 gives the six values 0 to 255, so 6 * 6 *
// 6 = 216 colours.
std::vector<RgbBytes> colourGrid(int step) {
    std::vector<RgbBytes> grid;
    for (int r = 0; r <= 255; r += step)
        for (int g = 0; g <= 255; g += step)
            for (int b = 0; b <= 255; b += step)
                grid.push_back(
                    {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
    return grid;
}

// The ratio is (lighter + 0.05) / (darker + 0.05) of the relative luminances, so black and white
// give 1.05 / 0.05 = 21 in either order and equal colours give 1.
TEST(DarkColors, ContrastRatioFollowsWcag) {
    struct Row {
        RgbBytes a, b;
        double ratio;
    };
    const Row rows[] = {
        {kBlack, kWhite, 21.0},
        {kWhite, kBlack, 21.0},
        {{0x77, 0x77, 0x77}, kWhite, 4.48},  // the classic grey that just fails
        {{0x76, 0x76, 0x76}, kWhite, 4.54},
        {{0, 0, 255}, kWhite, 8.59},
        {{0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}, 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ratio);
        EXPECT_NEAR(contrastRatio(row.a, row.b), row.ratio, 0.01);
    }
}

TEST(DarkColors, DarkColorTurnsLightnessOverAndKeepsHue) {
    struct Row {
        const char* name;
        RgbBytes in;
        // The channel that dominates before must dominate after (0 red, 1 green, 2 blue,
        // -1 grey: all three stay equal).
        int dominant;
        bool becomesDark;
    };
    const Row rows[] = {
        {"white page", kWhite, -1, true},
        {"black text", kBlack, -1, false},
        {"pale yellow background", {0xFF, 0xFF, 0xC0}, -1 /* red and green */, true},
        {"navy link", {0, 0, 0x80}, 2, false},
        {"dark red heading", {0x80, 0, 0}, 0, false},
        {"light green cell", {0xC0, 0xFF, 0xC0}, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RgbBytes out = darkColor(row.in);
        const double before = relativeLuminance(row.in), after = relativeLuminance(out);
        if (row.becomesDark) {
            EXPECT_LT(after, 0.05);
        } else {
            EXPECT_GT(after, before);
            EXPECT_GT(after, 0.2);
        }
        // Channels go into an array in the order the dominant field numbers them, so the field can
        // serve as the index.
        const int c[3] = {out.red, out.green, out.blue};
        if (row.dominant >= 0) {
            for (int i = 0; i < 3; ++i) {
                if (i != row.dominant) {
                    EXPECT_GT(c[row.dominant], c[i]);
                }
            }
        } else if (row.in.red == row.in.green && row.in.green == row.in.blue) {
            EXPECT_EQ(c[0], c[1]);
            EXPECT_EQ(c[1], c[2]);
        } else {
            // Reached only by the pale yellow row, where red and green tie: they may drift apart
            // by one step of rounding, but both must stay above blue.
            EXPECT_NEAR(c[0], c[1], 1);
            EXPECT_GT(c[1], c[2]);
        }
    }
}

TEST(DarkColors, DarkColorReversesTheOrderOfGreys) {
    // Relative luminance is at most 1, so 2 lets the first grey pass. Black comes first and must
    // turn into the lightest result, with each lighter grey strictly darker than the one before.
    double previous = 2;
    for (int v = 0; v <= 255; v += 5) {
        SCOPED_TRACE(v);
        const uint8_t g = static_cast<uint8_t>(v);
        const double now = relativeLuminance(darkColor({g, g, g}));
        EXPECT_LT(now, previous);
        previous = now;
    }
    // The page keeps its text readable: black on white stays far above the threshold.
    EXPECT_GT(contrastRatio(darkColor(kBlack), darkColor(kWhite)), 12.0);
}

TEST(DarkColors, ReadableOnMovesTextAwayFromItsBackgroundOnly) {
    struct Row {
        const char* name;
        RgbBytes text, background;
        bool unchanged;
        bool lighter;  // the text moves towards white (else towards black)
    };
    // On the mid grey 0x77 even white reaches only 4.48, just under 4.5, while black reaches 21 /
    // 4.48 = 4.69, so the way out is darker. Equal colours start at a ratio of 1 and have to move
    // as well.
    const Row rows[] = {
        {"already readable", {0xE0, 0xE0, 0xE0}, {0x20, 0x20, 0x20}, true, false},
        {"blue on a dark page", {0, 0, 0xFF}, {0x1B, 0x1B, 0x1B}, false, true},
        {"dark grey on black", {0x30, 0x30, 0x30}, kBlack, false, true},
        {"yellow on white", {0xFF, 0xFF, 0}, kWhite, false, false},
        // No lighter grey reaches 4.5:1 on mid grey, so the text turns the other way.
        {"light grey on mid grey", {0x90, 0x90, 0x90}, {0x77, 0x77, 0x77}, false, false},
        {"equal dark colours", {0x80, 0x20, 0x20}, {0x80, 0x20, 0x20}, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RgbBytes out = readableOn(row.text, row.background);
        EXPECT_GE(contrastRatio(out, row.background), kReadableContrast);
        const double moved = relativeLuminance(out) - relativeLuminance(row.text);
        if (row.unchanged) {
            // Text that already has enough contrast must come back with exactly the same
            // luminance, not merely a close one.
            EXPECT_EQ(moved, 0.0);
        } else if (row.lighter) {
            EXPECT_GT(moved, 0.0);
        } else {
            EXPECT_LT(moved, 0.0);
        }
    }
    // Hue survives the move: the blue stays blue.
    const RgbBytes blue = readableOn({0, 0, 0xFF}, {0x1B, 0x1B, 0x1B});
    EXPECT_GT(blue.blue, blue.red);
    EXPECT_GT(blue.blue, blue.green);
}

// Hue in degrees, as HSL and HSV define it.
double hueOf(RgbBytes c) {
    const double r = c.red, g = c.green, b = c.blue;
    // Greys must not be passed in: with hi equal to lo the divisions below have a zero divisor,
    // and a grey has no hue.
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    // Counted in sixths of the circle until the return. Adding 6 before fmod keeps reds that lean
    // to blue from going negative: (255, 0, 128) gives -0.5 + 6 = 5.5, about 330 degrees. Orange
    // (255, 165, 0) gives 165 / 255 = 0.65, about 39 degrees.
    double h = 0;
    if (hi == r)
        h = std::fmod((g - b) / (hi - lo) + 6, 6);
    else if (hi == g)
        h = (b - r) / (hi - lo) + 2;
    else
        h = (r - g) / (hi - lo) + 4;
    return h * 60;
}

// A background the author coloured (a highlight, a table cell) still shows that colour
// on the dark page, and the book's black text on it is readable.
TEST(DarkColors, DarkBackgroundsKeepTheirHueVisible) {
    struct Row {
        const char* name;
        RgbBytes in;
        // Strong colours have to stand out from the page at 1.8 or 2.0; pale ones, already close
        // to white, may come as near to it as 1.1.
        double minimumContrastWithPage;
    };
    const Row rows[] = {
        {"yellow highlight", {0xFF, 0xFF, 0x00}, 2.0},
        {"red cell", {0xFF, 0x00, 0x00}, 1.8},
        {"green cell", {0x00, 0xC0, 0x00}, 1.8},
        {"cyan cell", {0x00, 0xFF, 0xFF}, 2.0},
        {"orange cell", {0xFF, 0xA5, 0x00}, 2.0},
        {"pale yellow cell", {0xFF, 0xFF, 0x80}, 1.3},
        {"light blue cell", {0xAD, 0xD8, 0xE6}, 1.1},
    };
    const RgbBytes page = darkBackground(kWhite);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RgbBytes out = darkBackground(row.in);
        EXPECT_LT(relativeLuminance(out), relativeLuminance(row.in)) << "darkened";
        EXPECT_NEAR(hueOf(out), hueOf(row.in), 6.0);
        EXPECT_GE(contrastRatio(out, page), row.minimumContrastWithPage);
        // Follows the order used for a page: the black text is turned over first and only then
        // adjusted to the background it lies on.
        EXPECT_GE(contrastRatio(readableOn(darkColor(kBlack), out), out), kReadableContrast);
    }
    EXPECT_EQ(relativeLuminance(page), relativeLuminance(darkColor(kWhite)))
        << "white and greys turn over as other colours do";
}

TEST(DarkColors, EveryMappedPairIsReadable) {
    const std::vector<RgbBytes> grid = colourGrid(51);
    for (const RgbBytes& back : grid) {
        // 216 backgrounds, two mappings of each and 216 text colours make 93,312 pairs.
        for (const RgbBytes& darkBack : {darkColor(back), darkBackground(back)})
            for (const RgbBytes& text : grid) {
                const RgbBytes out = readableOn(darkColor(text), darkBack);
                if (contrastRatio(out, darkBack) < kReadableContrast) {
                    // The input colours are printed, not the mapped ones, so a failing pair can be
                    // tried again directly. The casts to int make the channels print as numbers
                    // instead of characters.
                    ADD_FAILURE() << "text " << int(text.red) << ',' << int(text.green) << ','
                                  << int(text.blue) << " on " << int(back.red) << ','
                                  << int(back.green) << ',' << int(back.blue);
                    // Stops at the first unreadable pair, since one broken rule could otherwise
                    // report thousands.
                    return;
                }
            }
    }
}

}  // namespace
}  // namespace qb
