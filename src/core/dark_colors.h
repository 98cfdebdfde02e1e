#pragma once

#include "core/color_ref.h"

// Colours for reading in the dark: a book's own colours turned into their dark
// counterparts at paint time. The mapping turns perceived lightness over and keeps hue
// and saturation, so a pale yellow background becomes a deep olive, black text a light
// grey and a dark blue link a light blue; then text is moved just far enough from its
// background to stay readable.
namespace qb {

// The contrast ratio text must reach against its background to be readable (WCAG AA
// for body text).
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour as WCAG defines it: 0 for black, 1 for white.
double relativeLuminance(RgbBytes c);

// WCAG contrast ratio of two colours, from 1 (equal) to 21 (black on white); the order
// does not matter.
double contrastRatio(RgbBytes a, RgbBytes b);

// The colour with its perceived (CIE) lightness turned over into the range a dark page
// uses, hue and saturation kept: white becomes the darkest page grey, black the
// lightest text grey, mid-tones stay mid-tones.
RgbBytes darkColor(RgbBytes c);

// The dark counterpart of a background: as darkColor, but a coloured background keeps
// enough lightness for its hue to show on the dark page, the more the stronger its
// colour (a yellow highlight becomes a deep yellow, not a near-black olive; a white or
// grey one turns over as darkColor turns it). Text on it is made readable with
// readableOn.
RgbBytes darkBackground(RgbBytes c);

// `text` when it reaches kReadableContrast against `background`; otherwise the same hue
// and saturation at the lightness nearest to its own that does, moving away from the
// background (towards white on a dark background, towards black on a light one).
// Always readable: falls back to white or black when rounding leaves it just short.
RgbBytes readableOn(RgbBytes text, RgbBytes background);

}  // namespace qb
