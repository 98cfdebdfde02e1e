#pragma once

#include "drawing/block_document.h"

namespace qb::drawing {

// Documents made in code for the sample book, the test window and benchmarks.

// A page with a block of every class, every fill style, every text alignment and a line
// connected to two shapes.
BlockDocument makeShowcaseDocument();

// A page of `count` blocks of varied classes laid out in a grid, each shape with a
// captioned text and every fourth one connected to its neighbour by a line.
BlockDocument makeGeneratedDocument(int count);

// Sets a block's box and moves its points with it, as the editor does on a resize of a
// block made at the constructor's 1 x 1 size.
void placeBlock(Block& block, double left, double top, double width, double height);

}  // namespace qb::drawing
