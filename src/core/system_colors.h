#pragma once

#include <cstdint>
#include <optional>

#include "core/color_ref.h"

// Colour values as books store them may name a system colour instead of an RGB value:
// the high bit set and the system colour's index in the low byte (0x80000008 is the
// window text, 0x80000005 the window; rich text writes 0xFF000000 | index). The book's
// author saw the classic Windows colours of those indexes, which this table holds, so
// that every output resolves them the same way, without a desktop.
namespace qb {

// True when `value` names a system colour rather than an RGB value.
constexpr bool isSystemColorValue(uint32_t value) {
    return (value & 0x80000000u) != 0;
}

// The classic colour of system colour `index` (0 scroll bar ... 30 menu bar); nothing
// for an index Windows does not define.
std::optional<RgbBytes> defaultSystemColor(uint32_t index);

// The RGB colour of a book's colour value: a plain 0x00BBGGRR value as it is, a system
// colour from the table; nothing for a system colour the table does not know.
std::optional<RgbBytes> resolveColorValue(uint32_t value);

}  // namespace qb
