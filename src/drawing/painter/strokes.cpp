/*
 * Strokes a path with a flat-ended pen and, when the path is open, fills a cap shape over each end
 * in the same colour. strokeFigure gets each end's position and outward direction from pathEnd;
 * drawCap makes a circle from them or, through capShape, a polygon. Cap sizes all follow from the
 * stroke width.
 */
#include "drawing/painter/strokes.h"

#include <cmath>
#include <optional>

#include "drawing/painter/brushes.h"

namespace qb::drawing {

namespace {

Qt::PenStyle dashStyle(LinePatternType pattern) {
    switch (pattern) {
        case LinePatternType::LinePaternSolid:
            return Qt::SolidLine;
        case LinePatternType::LinePaternDash:
            return Qt::DashLine;
        case LinePatternType::LinePaternDot:
            return Qt::DotLine;
        case LinePatternType::LinePaternDashDot:
            return Qt::DashDotLine;
        case LinePatternType::LinePaternDashDotDot:
            return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

struct PathEnd {
    QPointF point;
    QPointF outward;  // unit vector pointing away from the path
};

// The end of the path at its first (or last) element, facing away from the nearest
// element at another position.
std::optional<PathEnd> pathEnd(const QPainterPath& path, bool atStart) {
    int count = path.elementCount();
    if (count < 2) return std::nullopt;
    int index = atStart ? 0 : count - 1;
    int step = atStart ? 1 : -1;
    QPointF end = path.elementAt(index);
    // Elements lying on the end itself are skipped: they give no direction, and dividing by their
    // zero length would fail. For (0,0), (0,0), (3,4) the start gives d = (-3,-4), length 5,
    // outward (-0.6,-0.8). Control points of curves are elements too, so a cap follows the curve's
    // tangent.
    for (int i = index + step; i >= 0 && i < count; i += step) {
        QPointF other = path.elementAt(i);
        QPointF d = end - other;
        double length = std::hypot(d.x(), d.y());
        if (length > 0) return PathEnd{end, d / length};
    }
    return std::nullopt;
}

QPolygonF capShape(LineCap cap, const PathEnd& e, double w) {
    QPointF u = e.outward;
    // Across the path: u turned a quarter, so p ± n * w / 2 are the two corners of the stroke's
    // flat end.
    QPointF n(-u.y(), u.x());
    QPointF p = e.point;
    switch (cap) {
        case LineCap::Square:
            return {{p + n * w / 2, p + n * w / 2 + u * w / 2, p - n * w / 2 + u * w / 2,
                     p - n * w / 2}};
        case LineCap::Triangle:
            return {{p + n * w / 2, p + u * w / 2, p - n * w / 2}};
        case LineCap::SquareAnchor:
            return {{p + (n + u) * w, p + (u - n) * w, p - (n + u) * w, p + (n - u) * w}};
        case LineCap::DiamondAnchor:
            return {{p + u * w, p + n * w, p - u * w, p - n * w}};
        case LineCap::ArrowAnchor:
            // The tip sits on the end point and the body lies back over the line. With p = (10,0),
            // u = (1,0) and w = 2 the corners are (10,0), (6,2) and (6,-2).
            return {{p, p - u * 2 * w + n * w, p - u * 2 * w - n * w}};
        // An empty polygon makes drawCap paint nothing, which leaves the pen's flat end.
        default:
            return {};
    }
}

void drawCap(QPainter& painter, LineCap cap, const std::optional<PathEnd>& end, double w,
             const QColor& colour) {
    if (!end) return;
    QPainterPath shape;
    if (cap == LineCap::Round || cap == LineCap::RoundAnchor) {
        double r = cap == LineCap::Round ? w / 2 : w;
        shape.addEllipse(end->point, r, r);
    } else {
        QPolygonF polygon = capShape(cap, *end, w);
        if (polygon.isEmpty()) return;
        shape.addPolygon(polygon);
        shape.closeSubpath();
    }
    painter.fillPath(shape, colour);
}

}  // namespace

void strokeFigure(QPainter& painter, const QPainterPath& path, const StrokeStyle& stroke,
                  bool open) {
    if (stroke.Clear || path.isEmpty()) return;
    QColor colour = toQColor(stroke.Color);
    QPen pen(colour, stroke.Width, dashStyle(stroke.Pattern), Qt::FlatCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
    if (!open) return;
    drawCap(painter, stroke.Cap, pathEnd(path, true), stroke.Width, colour);
    drawCap(painter, stroke.CapEnd, pathEnd(path, false), stroke.Width, colour);
}

}  // namespace qb::drawing
