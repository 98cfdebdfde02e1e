#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace qb {

// A Windows colour value as books store font colours: 0x00BBGGRR, or a system colour
// (0x80000000 | index) taken from `palette`. Unknown system colours give black.
QColor windowsColor(int32_t value, const QPalette& palette);

}  // namespace qb
