/*
 * Converts streamed property values to the types callers want, throwing an Inconsistent error on a
 * mismatch. Each reader checks the value's type before touching its content; refuse builds the
 * shared message from the property path and places the error at the value's offset.
 */
#include "drawing/property_values.h"

#include "core/byte_reader.h"
#include "core/error.h"
#include "drawing/enums.h"

namespace qb::drawing {

using streaming::Value;
using streaming::ValueType;

namespace {

// Being noreturn, it lets callers carry on below the check as if the type were proven.
[[noreturn]] void refuse(std::string_view path, const Value& v, const char* wanted) {
    throw Error(ErrorCode::Inconsistent, v.offset,
                "property " + std::string(path) + " wants " + wanted + ", not a value of type " +
                    streaming::valueTypeName(v.type));
}

}  // namespace

int32_t integerProperty(std::string_view path, const Value& v) {
    if (v.type != ValueType::Int8 && v.type != ValueType::Int16 && v.type != ValueType::Int32)
        refuse(path, v, "an integer");
    return static_cast<int32_t>(v.integer);
}

double floatProperty(std::string_view path, const Value& v) {
    if (v.type == ValueType::Extended) return v.number;
    // A number stored as an integer is accepted as well; 32 bits fit a double exactly.
    return integerProperty(path, v);
}

bool booleanProperty(std::string_view path, const Value& v) {
    if (!v.isBoolean()) refuse(path, v, "a Boolean");
    return v.toBoolean();
}

std::u16string stringProperty(std::string_view path, const Value& v) {
    if (!v.isString()) refuse(path, v, "a string");
    return v.toText();
}

int enumProperty(std::string_view path, const Value& v, std::span<const std::string_view> names) {
    if (v.type != ValueType::Ident) refuse(path, v, "an identifier");
    auto ordinal = findOrdinal(names, v.bytes);
    if (!ordinal)
        throw Error(ErrorCode::Inconsistent, v.offset,
                    "property " + std::string(path) + " has no value named " + v.bytes);
    return *ordinal;
}

std::vector<uint8_t> picturePayload(std::string_view path, const Value& v) {
    if (v.type != ValueType::Binary) refuse(path, v, "binary data");
    // The value holds a 32-bit length followed by that many picture bytes.
    ByteReader in(v.toBinary());
    int32_t length = in.i32("a picture length");
    // The length is compared with what is left after its own four bytes: 10 fits a value of 14
    // bytes but not one of 13. Zero passes, and bytes beyond the picture are ignored.
    if (length < 0 || length > in.remaining())
        throw Error(ErrorCode::Inconsistent, v.offset,
                    "the picture of " + std::string(path) + " is longer than its value");
    return in.bytes(length, "a picture");
}

}  // namespace qb::drawing
