#pragma once

#include <QColor>
#include <cstdint>

namespace qb {

// A Windows colour value as books store font and background colours: 0x00BBGGRR, or a
// system colour (0x80000000 | index) in the classic colour the book's author saw, so
// that a book's own colours never depend on the desktop (the dark reading colours are
// made from these). Unknown system colours give black.
QColor windowsColor(int32_t value);

}  // namespace qb
