#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "richtext/document.h"
#include "streaming/value.h"

// Lenient readings of component-stream values for the rich-text properties: a value of
// an unexpected kind gives the fallback instead of an error, because one odd style
// property must not cost the whole document. And the writer's forms of colours.
namespace qb::rich {

using Names = std::span<const std::string_view>;

int64_t intOf(const streaming::Value& v, int64_t fallback);
bool boolOf(const streaming::Value& v);
std::string textOf(const streaming::Value& v);  // UTF-8; identifiers as they stand
int32_t colorOf(const streaming::Value& v, int32_t fallback);
int charsetOf(const streaming::Value& v);
// An identifier's index in `names` (or the integer itself).
int enumOf(const streaming::Value& v, Names names, int fallback);
// The same as an enumeration of `names`: a number past them, or an unknown name, gives
// `fallback`.
template <typename Enum>
Enum enumOf(const streaming::Value& v, Names names, Enum fallback) {
    const Enum last = static_cast<Enum>(names.size() - 1);
    return enumOfNumber(v.isInteger() ? v.integer : enumOf(v, names, -1), last, fallback);
}
bool hasMember(const streaming::Value& v, std::string_view member);
// Index of the side (Left, Top, Right, Bottom) a dotted path ends in after `prefix`; -1.
int sideOf(std::string_view path, std::string_view prefix);

streaming::Value colorValue(int32_t color);  // the colour's identifier when it has one
streaming::Value textValue(std::string_view utf8);

inline constexpr std::string_view kSides[] = {"Left", "Top", "Right", "Bottom"};

}  // namespace qb::rich
