#pragma once

#include <QImage>
#include <QPainter>

#include "drawing/block_document.h"

namespace qb::drawing {

// Paints a block and its children into `painter`, whose world transform maps the
// block's parent frame to the device: the block's frame is the parent's translated by
// (Left, Top) and turned by Angle. A caption standing first among the children is
// painted after all the others. The painter's state is restored afterwards.
// `unitsPerPixel` is one device pixel in document units (for device-sized patterns).
void paintBlock(QPainter& painter, const Block& block, double unitsPerPixel);

// Paints the Root's top-level blocks in list order, the first one lowest.
void paintRoot(QPainter& painter, const Root& root, double unitsPerPixel);

// Device pixels per document unit at `scale` on a 96 dpi screen.
double pixelsPerUnit(UnitType unit, double scale);

// The document's page in device pixels at `scale` (1 = screen size); empty when the page
// is empty or larger than kMaxRenderSide pixels a side.
inline constexpr int kMaxRenderSide = 16384;
QSize renderedSize(const BlockDocument& document, double scale);

// Paints the document's page on white from the painter's origin, at `scale`.
void paintDocument(QPainter& painter, const BlockDocument& document, double scale);

// The document's page rendered by paintDocument into an image, anti-aliased; a null image
// when renderedSize is empty.
QImage renderDocument(const BlockDocument& document, double scale);

}  // namespace qb::drawing
