#pragma once

#include <optional>
#include <vector>

#include "drawing/block.h"

namespace qb::drawing {

// One step of a figure's outline, in the block's frame.
struct PathElement {
    enum Op { MoveTo, LineTo, CubicTo, Close };
    Op op;
    PointF points[3];  // MoveTo/LineTo use points[0]; CubicTo two controls and the end
};

// What a block paints, worked out from its points without any graphics system: the
// painter turns it into pens, brushes and paths. Figures that cannot be drawn (too few
// vertices, an empty text or buffer) have kind None.
struct Figure {
    enum Kind { None, Rectangle, Ellipse, Path, Text, Picture };
    Kind kind = None;
    RectF rect;                     // Rectangle, Ellipse, Picture: the area
    std::vector<PathElement> path;  // Path
    bool filled = false;            // filled with the fill brush before the outline
    RectF brushRect;                // the rectangle the fill brush is made for
};

Figure figureOf(const Block& block);

// The radius of a rounded rectangle's corners.
double roundRectRadius(const Block& block);

// Cardinal spline through `points` (tension 0.5 as the format draws them) as cubic
// Bézier steps; closed splines return to the first point. Fewer than 2 points give none.
std::vector<PathElement> cardinalSpline(const std::vector<PointF>& points, bool closed,
                                        double tension = 0.5);

// Where and how a text block lays out its text, in the block's frame.
struct TextLayout {
    RectF rect;
    TextAlignType horizontal = TextAlignType::TextAlignCenter;
    TextAlignType vertical = TextAlignType::TextAlignCenter;
    bool wrap = true;
    double emSize = 1;  // font size in document units
};
TextLayout textLayoutOf(const TextBlock& text);

}  // namespace qb::drawing
