#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qb::rich {

// Two hex digits per byte, either case; nothing when a digit is bad or one is left over.
std::optional<std::vector<uint8_t>> decodeHex(std::string_view digits);
std::string encodeHex(std::span<const uint8_t> bytes);  // upper case

// Hex of UTF-16 code-unit values, four digits each, high nibble first.
std::optional<std::u16string> decodeHexUnits(std::string_view digits);
std::string encodeHexUnits(std::u16string_view text);

}  // namespace qb::rich
