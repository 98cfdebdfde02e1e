/*
 * Works out what a block paints from its named points, its vertices and its size. figureOf picks a
 * builder by block class; the builders return either an area or a path of move, line, cubic and
 * close steps. A default Figure, whose kind is None, is the common answer for a block with nothing
 * to draw. For paths made from vertices, one flag decides both whether the outline closes and
 * whether it is filled. textLayoutOf stands apart and gives the rectangle and font size for laying
 * out a text block.
 */
#include "drawing/figure.h"

#include <algorithm>

#include "drawing/units.h"

namespace qb::drawing {

namespace {

PointF pointAt(const Block& b, std::u16string_view name) {
    return {b.Points.x(name), b.Points.y(name)};
}

// Keeps the order of b.Points, which becomes the drawing order of the outline, and leaves out
// points that are not vertices.
std::vector<PointF> vertices(const Block& b) {
    std::vector<PointF> out;
    for (const auto& p : b.Points)
        if (p->isVertex()) out.push_back({p->X, p->Y});
    return out;
}

RectF boxRect(const Block& b) {
    return {0, 0, b.Width, b.Height};
}

// Taken from the two corner points as they stand, so left may exceed right; the painter normalises
// the rectangle before drawing rectangles and ellipses.
RectF cornerRect(const Block& b) {
    PointF lt = pointAt(b, u"lefttop");
    PointF rb = pointAt(b, u"rightbottom");
    return {lt.x, lt.y, rb.x, rb.y};
}

PathElement move(PointF p) {
    return {PathElement::MoveTo, {p, {}, {}}};
}
PathElement line(PointF p) {
    return {PathElement::LineTo, {p, {}, {}}};
}
PathElement cubic(PointF a, PointF b, PointF c) {
    return {PathElement::CubicTo, {a, b, c}};
}
PathElement close() {
    return {PathElement::Close, {}};
}

Figure pathFigure(std::vector<PathElement> path, bool filled, RectF brush) {
    Figure f;
    f.kind = Figure::Path;
    f.path = std::move(path);
    f.filled = filled;
    f.brushRect = brush;
    return f;
}

// Two vertices are enough, even for a closed figure, which then runs out and back along one line.
Figure polyFigure(const Block& b, bool closed) {
    auto v = vertices(b);
    if (v.size() < 2) return {};
    std::vector<PathElement> path{move(v[0])};
    for (size_t i = 1; i < v.size(); ++i) path.push_back(line(v[i]));
    if (closed) path.push_back(close());
    return pathFigure(std::move(path), closed, boxRect(b));
}

Figure splineFigure(const Block& b, bool closed) {
    auto v = vertices(b);
    if (v.size() < 2) return {};
    return pathFigure(cardinalSpline(v, closed), closed, boxRect(b));
}

Figure bezierFigure(const Block& b, bool closed) {
    auto v = vertices(b);
    // One start point and three points per curve are needed, so valid counts are 4, 7, 10 and so
    // on. Seven vertices give two curves; six fail, since 5 % 3 is 2.
    if (v.size() < 4 || (v.size() - 1) % 3 != 0) return {};
    std::vector<PathElement> path{move(v[0])};
    for (size_t i = 1; i + 2 < v.size(); i += 3) path.push_back(cubic(v[i], v[i + 1], v[i + 2]));
    // Close joins the last end point to the first vertex with a straight line, not another curve.
    if (closed) path.push_back(close());
    return pathFigure(std::move(path), closed, boxRect(b));
}

Figure roundRectFigure(const Block& b) {
    PointF lt = pointAt(b, u"lefttop");
    PointF rt = pointAt(b, u"righttop");
    PointF rb = pointAt(b, u"rightbottom");
    PointF lb = pointAt(b, u"leftbottom");
    double r = roundRectRadius(b);
    // Distance of the control points from the corner. With r 10 they lie 4 from it, a little
    // nearer than the roughly 4.5 of a circular arc, so the corner is slightly fuller than a true
    // quarter circle.
    double c = 0.4 * r;
    std::vector<PathElement> path{
        move({lt.x, lt.y + r}),
        cubic({lt.x, lt.y + c}, {lt.x + c, lt.y}, {lt.x + r, lt.y}),
        line({rt.x - r, rt.y}),
        cubic({rt.x - c, rt.y}, {rt.x, rt.y + c}, {rt.x, rt.y + r}),
        line({rb.x, rb.y - r}),
        cubic({rb.x, rb.y - c}, {rb.x - c, rb.y}, {rb.x - r, rb.y}),
        line({lb.x + r, lb.y}),
        cubic({lb.x + c, lb.y}, {lb.x, lb.y - c}, {lb.x, lb.y - r}),
        close(),
    };
    return pathFigure(std::move(path), true, cornerRect(b));
}

// The head's tip is at start and the shaft ends flat at end.x; the y of end is not used. Sorting
// each height with its clone keeps h1 and s1 on one side and h2 and s2 on the other, so the
// outline does not cross itself when the pair has changed places.
Figure arrowFigure(const Block& b) {
    PointF start = pointAt(b, u"start");
    PointF end = pointAt(b, u"end");
    // The list form of minmax returns values; the two-argument form would return
    // references to the temporaries.
    auto [h1, h2] = std::minmax({b.Points.y(u"arrowheight"), b.Points.y(u"arrowheight_clone")});
    auto [s1, s2] = std::minmax({b.Points.y(u"lineheight"), b.Points.y(u"lineheight_clone")});
    double ax = b.Points.x(u"arrowheight");
    std::vector<PathElement> path{
        move(start),       line({ax, h1}), line({ax, s1}), line({end.x, s1}),
        line({end.x, s2}), line({ax, s2}), line({ax, h2}), close()};
    return pathFigure(std::move(path), true, boxRect(b));
}

// Uses the first two points by position, not by name or vertex flag. The brush rectangle stays
// empty because a line is not filled.
Figure lineFigure(const Block& b) {
    if (b.Points.size() < 2) return {};
    return pathFigure({move({b.Points[0].X, b.Points[0].Y}), line({b.Points[1].X, b.Points[1].Y})},
                      false, {});
}

Figure areaFigure(Figure::Kind kind, RectF rect, bool filled) {
    Figure f;
    f.kind = kind;
    f.rect = rect;
    f.filled = filled;
    f.brushRect = rect;
    return f;
}

}  // namespace

double roundRectRadius(const Block& b) {
    double p = b.Points.x(u"radpoint");
    PointF lt = pointAt(b, u"lefttop");
    PointF rb = pointAt(b, u"rightbottom");
    // The radius point may sit in either half of the top edge and is measured from the nearer
    // corner. With width 100 and corners at 0 and 100, a point at 20 gives 20 and one at 85 gives
    // 15.
    double r = p <= b.Width / 2 ? p - lt.x : b.Points.x(u"righttop") - p;
    r = std::max(r, 0.0);
    // Half of each side is the upper limit, so neighbouring arcs cannot overlap: a radius of 20 in
    // a box 30 high becomes 15.
    r = std::min(r, (rb.x - lt.x) / 2);
    r = std::min(r, (rb.y - lt.y) / 2);
    return r;
}

std::vector<PathElement> cardinalSpline(const std::vector<PointF>& points, bool closed,
                                        double tension) {
    size_t n = points.size();
    if (n < 2) return {};
    // The tangent at a point is tension times the vector between its neighbours, and a cubic's
    // control point lies a third of the tangent away. Tension 0.5 gives 1/6: for open points
    // (0,0), (6,0), (12,6) the first curve has controls (1,0) and (4,-1).
    double k = tension / 3;
    auto at = [&](ptrdiff_t i) {
        auto count = static_cast<ptrdiff_t>(n);
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one: with four points, -1 becomes 3.
        if (closed) return points[static_cast<size_t>((i % count + count) % count)];
        // An open spline repeats its end points as the missing neighbours.
        return points[static_cast<size_t>(std::clamp<ptrdiff_t>(i, 0, count - 1))];
    };
    std::vector<PathElement> path{move(points[0])};
    // The extra segment of a closed spline curves from the last point back to the first.
    size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        auto i = static_cast<ptrdiff_t>(s);
        PointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        path.push_back(cubic({p1.x + k * (p2.x - p0.x), p1.y + k * (p2.y - p0.y)},
                             {p2.x - k * (p3.x - p1.x), p2.y - k * (p3.y - p1.y)}, p2));
    }
    if (closed) path.push_back(close());
    return path;
}

TextLayout textLayoutOf(const TextBlock& t) {
    TextLayout layout;
    layout.horizontal = t.TextAlign;
    layout.vertical = t.VerticalTextAlign;
    layout.wrap = t.WordWrap;
    double x = 0, w = t.Width;
    switch (t.TextAlign) {
        case TextAlignType::TextAlignCenter:
            // Unwrapped text gets a rectangle far wider than the block, placed so that its anchor
            // stays put. For width 100 it runs from -9950 to 10050, still centred on 50; far
            // alignment keeps the right edge at 100 and near alignment the left edge at 0.
            if (!t.WordWrap) x = t.Width / 2 - 10000, w = 20000;
            break;
        case TextAlignType::TextAlignFar:
            if (!t.WordWrap) x = -20000, w = t.Width + 20000;
            break;
        case TextAlignType::TextAlignNear:
            if (!t.WordWrap) w = 20000;
            break;
    }
    // The height is extended in the same way whether or not the text wraps, so lines may run
    // beyond the block.
    double y = 0, h = 20000;
    switch (t.VerticalTextAlign) {
        case TextAlignType::TextAlignCenter:
            y = t.Height / 2 - 10000;
            break;
        case TextAlignType::TextAlignFar:
            y = -20000, h = t.Height + 20000;
            break;
        case TextAlignType::TextAlignNear:
            break;
    }
    layout.rect = {x, y, x + w, y + h};
    const Root* root = t.root();
    // FontSize is in points and needs the document's unit to be converted; without a root or a
    // unit, emSize keeps its default of 1.
    if (root && root->documentUnit)
        layout.emSize = t.FontSize * unitRatio(UnitType::Pt, *root->documentUnit);
    return layout;
}

// The static casts rely on blockClass() naming the real type of the block. Plain blocks and roots
// paint nothing themselves.
Figure figureOf(const Block& b) {
    switch (b.blockClass()) {
        case BlockClass::Rect:
        case BlockClass::NewRect:
            return areaFigure(Figure::Rectangle, cornerRect(b), true);
        case BlockClass::Ellipse:
            return areaFigure(Figure::Ellipse, cornerRect(b), true);
        case BlockClass::RoundRect:
            return roundRectFigure(b);
        case BlockClass::Line:
            return lineFigure(b);
        case BlockClass::Arrow:
            return arrowFigure(b);
        case BlockClass::Polygon:
            return polyFigure(b, true);
        case BlockClass::Polyline:
            return polyFigure(b, false);
        case BlockClass::Spline:
            return splineFigure(b, false);
        case BlockClass::FillSpline:
            return splineFigure(b, true);
        case BlockClass::Bezier:
            return bezierFigure(b, false);
        case BlockClass::FillBezier:
            return bezierFigure(b, true);
        case BlockClass::TextBlock:
            if (static_cast<const TextBlock&>(b).Text.empty()) return {};
            return areaFigure(Figure::Text, boxRect(b), true);
        case BlockClass::Image:
            if (static_cast<const ImageBlock&>(b).Picture.empty()) return {};
            return areaFigure(Figure::Picture, boxRect(b), false);
        case BlockClass::KaruMetaImage:
            if (static_cast<const MetaImageBlock&>(b).ImageData.empty()) return {};
            return areaFigure(Figure::Picture, boxRect(b), false);
        case BlockClass::Block:
        case BlockClass::Root:
            return {};
    }
    return {};
}

}  // namespace qb::drawing
