#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostic.h"
#include "drawing/block.h"

namespace qb::drawing {

// The steps that run once the whole tree has been read: every block, after all of its
// descendants, lets go of the caption its constructor made (a stored caption then stands
// first); then the Root resolves every point's connections and centre point and
// remembers its initial position. Connections and centre points that name nothing are
// dropped, each with a diagnostic at the offset of its block's record.
void runPostLoad(Root& root, Diagnostics& diagnostics);

// Splits a comma list; double quotes protect commas, a doubled quote inside quotes is
// one quote, blanks around items are dropped.
std::vector<std::u16string> splitCommaList(std::u16string_view text);

// A block's Name as wide text, for comparing with names in connection lists.
std::u16string wideName(const Block& block);

}  // namespace qb::drawing
