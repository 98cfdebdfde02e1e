#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "richtext/style_sheet.h"

// Style collections as RVF stores them: a bare component-stream collection value
// (0E, items, 00) whose item i is style number i. Unknown properties are skipped;
// damage throws Error and the caller drops the whole collection.
namespace qb::rich {

std::vector<TextStyle> readTextStyles(std::span<const uint8_t> bytes);
std::vector<ParaStyle> readParaStyles(std::span<const uint8_t> bytes);
std::vector<ListStyle> readListStyles(std::span<const uint8_t> bytes);

// Writes only what differs from the declared defaults, as the component does.
std::vector<uint8_t> writeTextStyles(const std::vector<TextStyle>& styles);
std::vector<uint8_t> writeParaStyles(const std::vector<ParaStyle>& styles);
std::vector<uint8_t> writeListStyles(const std::vector<ListStyle>& styles);

}  // namespace qb::rich
