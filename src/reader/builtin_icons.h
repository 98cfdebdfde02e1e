#pragma once

#include <QIcon>
#include <vector>

namespace qb {

// The navigator's built-in icons, drawn by the program: 0-7 closed notebooks, 8-15 the
// same notebooks open (index + 8), 16 and up note icons, 35 the bookmark.
inline constexpr int kBuiltinIconCount = 187;
inline constexpr int kOpenNotebookOffset = 8;
inline constexpr int kBookmarkIcon = 35;
inline constexpr int kNavigatorIconSize = 16;

std::vector<QIcon> builtinNavigatorIcons();

}  // namespace qb
