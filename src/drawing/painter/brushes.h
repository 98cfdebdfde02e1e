#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>

#include "drawing/fill_style.h"

namespace qb::drawing {

QColor toQColor(Argb argb);

// Fills `area` (in the painter's current frame) as the fill style asks, with the brush
// made for `brushRect`. Path gradients paint only inside their ellipse or rectangle and
// a clamped texture only once, as the platform brushes do.
void fillArea(QPainter& painter, const QPainterPath& area, const FillStyle& fill,
              const QRectF& brushRect, double unitsPerPixel);

}  // namespace qb::drawing
