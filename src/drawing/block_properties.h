#pragma once

#include "drawing/block.h"
#include "drawing/block_document.h"
#include "streaming/value.h"

namespace qb::drawing {

// Sets one stored property on a block, a document or a point. The path is resolved
// without regard to case; an unknown path or an unsuitable value throws qb::Error.
void applyBlockProperty(Block& block, const streaming::Property& property);
void applyDocumentProperty(BlockDocument& document, const streaming::Property& property);
void applyPointProperty(BlockPoint& point, const streaming::Property& property);

}  // namespace qb::drawing
