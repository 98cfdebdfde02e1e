#pragma once

#include <QPainterPath>

#include "drawing/block.h"

namespace qb::drawing {

// The text of a text block laid out as glyph outlines in the block's frame: wrapped at
// the box width when WordWrap is set, aligned in the layout rectangle, em size the font
// size in document units. Needs a QGuiApplication (fonts). A family that is not
// installed is replaced by the closest one the font system offers.
QPainterPath textPath(const TextBlock& text);

}  // namespace qb::drawing
