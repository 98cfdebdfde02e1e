/*
 * Reads a stream value by checking its type first, then taking an integer as it is or looking an
 * identifier up; a kind that fits neither ends in the fallback, an empty string or false.
 * colorValue and textValue go the other way and build values for the writer.
 */
#include "richtext/stream_values.h"

#include "core/code_page.h"
#include "richtext/colors.h"

namespace qb::rich {

using streaming::Value;
using streaming::ValueType;

int64_t intOf(const Value& v, int64_t fallback) {
    return v.isInteger() ? v.integer : fallback;
}

bool boolOf(const Value& v) {
    return v.type == ValueType::True;
}

std::string textOf(const Value& v) {
    if (v.isString()) return utf16ToUtf8(v.toText());
    if (v.type == ValueType::Ident) return v.bytes;
    return {};
}

int32_t colorOf(const Value& v, int32_t fallback) {
    if (v.isInteger()) return static_cast<int32_t>(v.integer);
    if (v.type == ValueType::Ident) return colorFromIdent(v.bytes).value_or(fallback);
    return fallback;
}

int charsetOf(const Value& v) {
    if (v.isInteger()) return static_cast<int>(v.integer);
    if (v.type == ValueType::Ident) return charsetFromIdent(v.bytes).value_or(1);
    return 1;
}

int enumOf(const Value& v, Names names, int fallback) {
    // A number comes back unchecked: 9 with four names gives 9, so the caller must bound it.
    if (v.isInteger()) return static_cast<int>(v.integer);
    if (v.type != ValueType::Ident) return fallback;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v.bytes) return static_cast<int>(i);
    return fallback;
}

bool hasMember(const Value& v, std::string_view member) {
    if (v.type != ValueType::Set) return false;
    for (const auto& m : v.names)
        if (m == member) return true;
    return false;
}

int sideOf(std::string_view path, std::string_view prefix) {
    if (!path.starts_with(prefix)) return -1;
    // The rest of the path must be a side's whole name: with the prefix Border.BorderOffsets. the
    // path Border.BorderOffsets.Top gives 1.
    for (size_t i = 0; i < std::size(kSides); ++i)
        if (path.substr(prefix.size()) == kSides[i]) return static_cast<int>(i);
    return -1;
}

Value colorValue(int32_t color) {
    std::string_view ident = identOfColor(color);
    return ident.empty() ? Value::integerValue(color) : Value::ident(std::string(ident));
}

Value textValue(std::string_view utf8) {
    return Value::text(utf8ToUtf16(utf8));
}

}  // namespace qb::rich
