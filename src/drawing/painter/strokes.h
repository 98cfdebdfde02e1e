#pragma once

#include <QPainter>
#include <QPainterPath>

#include "drawing/fill_style.h"

namespace qb::drawing {

// Outlines `path` with the stroke style: width in the painter's units, round joins, the
// dash pattern, and on open paths the start and end caps (flat, square, round, triangle
// and the anchor caps, drawn as shapes at the ends). A cleared stroke draws nothing.
void strokeFigure(QPainter& painter, const QPainterPath& path, const StrokeStyle& stroke,
                  bool open);

}  // namespace qb::drawing
