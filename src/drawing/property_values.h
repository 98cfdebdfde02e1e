#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drawing/fill_style.h"
#include "streaming/value.h"

namespace qb::drawing {

// The value kinds a block-document property accepts; anything else throws qb::Error
// (Inconsistent) naming `path` and the offset of the value.
int32_t integerProperty(std::string_view path, const streaming::Value& v);  // tags 2-4
double floatProperty(std::string_view path, const streaming::Value& v);     // tags 2-5
bool booleanProperty(std::string_view path, const streaming::Value& v);
std::u16string stringProperty(std::string_view path, const streaming::Value& v);
int enumProperty(std::string_view path, const streaming::Value& v,
                 std::span<const std::string_view> names);
// A picture payload: 4-byte length L, then L bytes (a BMP or another image file).
std::vector<uint8_t> picturePayload(std::string_view path, const streaming::Value& v);

}  // namespace qb::drawing
