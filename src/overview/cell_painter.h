#pragma once

#include <QPainter>
#include <QPoint>
#include <QRect>

#include "controls/reading_theme.h"
#include "overview/mindscape_cell.h"

namespace qb {

// Height of a cell's title band: 0 without caption, else at least 20 pixels and at
// least the height of "Wy" in the caption font on `device`.
int cellTitleHeight(const TmmObjectBase& cell, QPaintDevice* device);

// True when the caption does not fit its title band and is drawn cut with an ellipsis.
bool cellCaptionIsCut(const TmmObjectBase& cell, QPaintDevice* device);

// Paints `cell` (shadow, border, title band with icon and caption, body with picture and
// text, footer) into the buffer `painter` draws on, whose rectangle is `buffer`;
// `scroll` is the document point at the buffer's top-left corner. A cell whose
// rectangle grown by 4 pixels has no corner inside the buffer is skipped. Builds the
// cell's shadow on first use and keeps it in the cell. `reading` says whether the cell's
// colours are painted dark and its picture dimmed.
void PaintCell(QPainter& painter, const QRect& buffer, QPoint scroll, TmmObjectBase& cell,
               ReadingColors reading = {});

}  // namespace qb
