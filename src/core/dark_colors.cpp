#include "core/dark_colors.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

// The lightness range of a dark page (CIE L*): the page itself is a dark grey rather
// than black, and text a light grey rather than white, which glares less.
constexpr double kDarkestLightness = 11.0;
constexpr double kLightestLightness = 90.0;
// The lightness a fully coloured background keeps in the dark (CIE L*): its hue shows
// on the page, and light text on it still reaches the readable contrast.
constexpr double kColouredBackgroundLightness = 40.0;
// Aim a little above the readable contrast so that rounding to 8-bit components does
// not drop below it.
constexpr double kContrastAim = kReadableContrast + 0.05;

struct Hsl {
    double hue = 0, saturation = 0, lightness = 0;  // hue in 0..6, the others in 0..1
};

double linear(uint8_t component) {
    const double v = component / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Hsl toHsl(RgbBytes c) {
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    Hsl hsl;
    hsl.lightness = (hi + lo) / 2;
    const double chroma = hi - lo;
    if (chroma <= 0) return hsl;
    hsl.saturation = chroma / (1 - std::abs(2 * hsl.lightness - 1));
    if (hi == r)
        hsl.hue = std::fmod((g - b) / chroma + 6, 6);
    else if (hi == g)
        hsl.hue = (b - r) / chroma + 2;
    else
        hsl.hue = (r - g) / chroma + 4;
    return hsl;
}

uint8_t byteOf(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

RgbBytes fromHsl(const Hsl& hsl) {
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double x = chroma * (1 - std::abs(std::fmod(hsl.hue, 2) - 1));
    const double m = hsl.lightness - chroma / 2;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hsl.hue) % 6) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    return {byteOf(r + m), byteOf(g + m), byteOf(b + m)};
}

// The colour of `c`'s hue and saturation whose luminance is nearest to `luminance`:
// with hue and saturation fixed, luminance grows with HSL lightness from black to white.
RgbBytes withLuminance(RgbBytes c, double luminance) {
    Hsl hsl = toHsl(c);
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        hsl.lightness = (lo + hi) / 2;
        (relativeLuminance(fromHsl(hsl)) < luminance ? lo : hi) = hsl.lightness;
    }
    hsl.lightness = (lo + hi) / 2;
    return fromHsl(hsl);
}

double cieLightness(double luminance) {
    return luminance > 216.0 / 24389 ? 116 * std::cbrt(luminance) - 16 : luminance * 24389.0 / 27;
}

double luminanceOfLightness(double lightness) {
    const double f = (lightness + 16) / 116;
    return lightness > 8 ? f * f * f : lightness * 27.0 / 24389;
}

}  // namespace

double relativeLuminance(RgbBytes c) {
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrastRatio(RgbBytes a, RgbBytes b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

double turnedLightness(RgbBytes c) {
    const double turned = 100 - cieLightness(relativeLuminance(c));
    return kDarkestLightness + (kLightestLightness - kDarkestLightness) * turned / 100;
}

// How coloured `c` is: 0 for greys, 1 for a pure hue.
double chroma(RgbBytes c) {
    return (std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue})) / 255.0;
}

}  // namespace

RgbBytes darkColor(RgbBytes c) {
    return withLuminance(c, luminanceOfLightness(turnedLightness(c)));
}

RgbBytes darkBackground(RgbBytes c) {
    const double kept =
        kDarkestLightness + chroma(c) * (kColouredBackgroundLightness - kDarkestLightness);
    return withLuminance(c, luminanceOfLightness(std::max(turnedLightness(c), kept)));
}

RgbBytes readableOn(RgbBytes text, RgbBytes background) {
    if (contrastRatio(text, background) >= kReadableContrast) return text;
    const double back = relativeLuminance(background);
    const double lighter = kContrastAim * (back + 0.05) - 0.05;
    const double darker = (back + 0.05) / kContrastAim - 0.05;
    const bool wantLighter = relativeLuminance(text) >= back;
    const bool goLighter = wantLighter ? lighter <= 1 : darker < 0;
    const RgbBytes moved = withLuminance(text, goLighter ? lighter : darker);
    if (contrastRatio(moved, background) >= kReadableContrast) return moved;
    const RgbBytes white{255, 255, 255}, black{0, 0, 0};
    return contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
}

}  // namespace qb
