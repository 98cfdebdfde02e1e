#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/result.h"

namespace qb {

// The book files opened recently, most recent first, at most kMaxRecentBooks, kept in
// section "RecentBooks" of the settings file (keys "Book1", "Book2", ...).
inline constexpr int kMaxRecentBooks = 10;

// Reads the list; a missing file or section is an empty list. The files need not exist.
QStringList readRecentBooks(const QString& iniPath);
// Puts `path` (made absolute) first, drops an earlier mention of it and what falls
// beyond the limit, and writes the list back; the answer is TkaruRegistry::UpdateFile()'s
// (0 for an empty path).
Result<int64_t> rememberRecentBook(const QString& iniPath, const QString& path);

}  // namespace qb
