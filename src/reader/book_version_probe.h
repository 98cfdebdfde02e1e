#pragma once

#include <QString>

namespace qb {

// The version of the book in a file (stand-alone, or appended behind the trailer), for
// the caption of the book password prompt; 0 when it cannot be told.
int bookVersionOfFile(const QString& path);

}  // namespace qb
