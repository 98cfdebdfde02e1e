/*
 * Builds, reads and compares the tagged values held by properties. The type decides which field
 * carries the content: integers and currency use integer, the other numeric types number, and
 * identifiers, binary data and narrow strings share bytes. The static functions set the tag
 * together with its field, and the to... methods check the tag before reading, throwing through
 * wrongType on a mismatch. Code that sets type by hand must fill the matching field, since the
 * readers rely on the tag alone.
 */
#include "streaming/value.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "core/code_page.h"
#include "core/error.h"

namespace qb::streaming {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The error carries the value's own offset, so a mismatch found long after parsing still points to
// its place in the stream.
[[noreturn]] void wrongType(const Value& v, const char* wanted) {
    throw Error(
        ErrorCode::Inconsistent, v.offset,
        std::string(wanted) + " was expected, but the value is of type " + valueTypeName(v.type));
}

bool sameItems(const std::vector<CollectionItem>& a, const std::vector<CollectionItem>& b) {
    return std::ranges::equal(a, b, [](const CollectionItem& x, const CollectionItem& y) {
        return x.order == y.order && std::ranges::equal(x.properties, y.properties,
                                                        [](const Property& p, const Property& q) {
                                                            return p.path == q.path &&
                                                                   p.value == q.value;
                                                        });
    });
}

}  // namespace

const char* valueTypeName(ValueType type) {
    // The names are indexed by the numeric tag, so their order must follow the enumeration, and a
    // new tag needs its name at the matching place.
    static constexpr const char* kNames[] = {
        "Null",     "List", "Int8",    "Int16", "Int32",      "Extended", "String",     "Ident",
        "False",    "True", "Binary",  "Set",   "LString",    "Nil",      "Collection", "Single",
        "Currency", "Date", "WString", "Int64", "Utf8String", "Double"};
    auto index = static_cast<uint8_t>(type);
    return index <= kLastValueType ? kNames[index] : "unknown";
}

const Value* findProperty(std::span<const Property> properties, std::string_view path) {
    // Searching from the back makes the last of several entries with the same path win. The
    // pointer refers into the caller's properties and is lost when they are changed or destroyed.
    for (auto it = properties.rbegin(); it != properties.rend(); ++it)
        if (equalsIgnoringCase(it->path, path)) return &it->value;
    return nullptr;
}

Value Value::integerValue(int64_t v) {
    Value out;
    out.integer = v;
    // Picks the narrowest type that holds the number: 127 is Int8, 128 is Int16 and 40000 is
    // Int32. Since comparison includes the tag, equal numbers made here also compare equal.
    if (v >= INT8_MIN && v <= INT8_MAX)
        out.type = ValueType::Int8;
    else if (v >= INT16_MIN && v <= INT16_MAX)
        out.type = ValueType::Int16;
    else if (v >= INT32_MIN && v <= INT32_MAX)
        out.type = ValueType::Int32;
    else
        out.type = ValueType::Int64;
    return out;
}

Value Value::extended(double v) {
    Value out;
    out.type = ValueType::Extended;
    out.number = v;
    return out;
}

Value Value::single(float v) {
    Value out;
    out.type = ValueType::Single;
    out.number = v;
    return out;
}

Value Value::boolean(bool v) {
    Value out;
    out.type = v ? ValueType::True : ValueType::False;
    return out;
}

Value Value::ident(std::string name) {
    Value out;
    out.type = ValueType::Ident;
    out.bytes = std::move(name);
    return out;
}

Value Value::text(std::u16string_view text) {
    Value out;
    std::string utf8 = utf16ToUtf8(text);
    // Narrow storage is used only if UTF-8 takes fewer bytes than UTF-16. Three ASCII letters need
    // 3 against 6 and become String, or LString above 255 bytes. A lone é needs 2 against 2 and
    // becomes WString, as does empty text with 0 against 0.
    if (utf8.size() < 2 * text.size()) {
        // If the ANSI and UTF-8 bytes agree, as for ASCII, the same bytes can be stored under an
        // ANSI tag; otherwise the tag must say UTF-8 for toText to decode them properly.
        if (encodeAnsi(text) == utf8)
            out.type = utf8.size() <= 255 ? ValueType::String : ValueType::LString;
        else
            out.type = ValueType::Utf8String;
        out.bytes = std::move(utf8);
    } else {
        out.type = ValueType::WString;
        out.wide = text;
    }
    return out;
}

Value Value::ansiText(std::string_view bytes) {
    // Decoding first means the tag is chosen by the same rule as for other text, whatever the
    // source bytes were.
    return text(decodeAnsi(bytes));
}

Value Value::binary(std::span<const uint8_t> payload) {
    Value out;
    out.type = ValueType::Binary;
    out.bytes.assign(payload.begin(), payload.end());
    return out;
}

Value Value::set(std::vector<std::string> members) {
    Value out;
    out.type = ValueType::Set;
    out.names = std::move(members);
    return out;
}

Value Value::collection(std::vector<CollectionItem> collectionItems) {
    Value out;
    out.type = ValueType::Collection;
    out.items = std::move(collectionItems);
    return out;
}

bool Value::isInteger() const {
    switch (type) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            return true;
        default:
            return false;
    }
}

bool Value::isNumber() const {
    switch (type) {
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Currency:
        case ValueType::Date:
        case ValueType::Double:
            return true;
        default:
            return isInteger();
    }
}

bool Value::isString() const {
    switch (type) {
        case ValueType::String:
        case ValueType::LString:
        case ValueType::WString:
        case ValueType::Utf8String:
            return true;
        default:
            return false;
    }
}

int64_t Value::toInteger() const {
    // Currency is refused here although it uses the same field, because its content is scaled and
    // not the amount itself.
    if (!isInteger()) wrongType(*this, "an integer");
    return integer;
}

double Value::toNumber() const {
    if (isInteger()) return static_cast<double>(integer);
    // Must come before the final return, as a currency leaves number unset: an integer of 15000
    // gives 1.5.
    if (type == ValueType::Currency) return static_cast<double>(integer) / 10000.0;
    if (!isNumber()) wrongType(*this, "a number");
    return number;
}

std::u16string Value::toText() const {
    switch (type) {
        case ValueType::String:
        case ValueType::LString:
            return decodeAnsi(bytes);
        case ValueType::Utf8String:
            return utf8ToUtf16(bytes);
        case ValueType::WString:
            return wide;
        default:
            wrongType(*this, "a string");
    }
}

bool Value::toBoolean() const {
    if (!isBoolean()) wrongType(*this, "a Boolean");
    return type == ValueType::True;
}

const std::string& Value::toIdent() const {
    if (type != ValueType::Ident) wrongType(*this, "an identifier");
    return bytes;
}

// The span looks into this value's bytes without copying, so it must not outlive the value or a
// change to it.
std::span<const uint8_t> Value::toBinary() const {
    if (type != ValueType::Binary) wrongType(*this, "binary data");
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

const std::vector<std::string>& Value::toSet() const {
    if (type != ValueType::Set) wrongType(*this, "a set");
    return names;
}

const std::vector<CollectionItem>& Value::toCollection() const {
    if (type != ValueType::Collection) wrongType(*this, "a collection");
    return items;
}

// Compares all content fields, which works because those a type does not use keep their defaults.
// The tag counts, so 5 as Int8 differs from 5 as Int16, while the offset is ignored. Comparing the
// bits of number makes a NaN equal to an identical NaN and keeps 0.0 apart from -0.0.
bool Value::operator==(const Value& other) const {
    return type == other.type && integer == other.integer &&
           std::bit_cast<uint64_t>(number) == std::bit_cast<uint64_t>(other.number) &&
           bytes == other.bytes && wide == other.wide && names == other.names &&
           list == other.list && sameItems(items, other.items);
}

}  // namespace qb::streaming
