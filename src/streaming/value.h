#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qb::streaming {

// The value tags of component streams; each value starts with one of these bytes.
enum class ValueType : uint8_t {
    Null = 0x00,  // ends lists; a value only where a text form wrote `Null`
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Extended = 0x05,
    String = 0x06,  // ANSI, at most 255 bytes
    Ident = 0x07,
    False = 0x08,
    True = 0x09,
    Binary = 0x0A,
    Set = 0x0B,
    LString = 0x0C,  // ANSI, longer than 255 bytes
    Nil = 0x0D,
    Collection = 0x0E,
    Single = 0x0F,
    Currency = 0x10,
    Date = 0x11,
    WString = 0x12,  // UTF-16LE
    Int64 = 0x13,
    Utf8String = 0x14,
    Double = 0x15,
};
inline constexpr uint8_t kLastValueType = 0x15;

const char* valueTypeName(ValueType type);

struct CollectionItem;

// A decoded value. Exactly the fields that belong to `type` are meaningful; the others
// stay empty. Values keep the tag they were read with, so writing a value read from a
// stream gives back the same bytes. The factories apply the writer's rules (smallest
// integer tag, the string rule) for values made in code.
//
// The accessors (toInteger, toNumber, toText, ...) accept every tag that can stand for
// what they return and throw Error(Inconsistent) naming the tag and `offset` otherwise:
// that is how a model refuses a value of the wrong kind.
struct Value {
    ValueType type = ValueType::Null;
    int64_t integer = 0;  // Int8, Int16, Int32, Int64; Currency in units of 1/10000
    double number = 0;    // Extended, Single, Date, Double
    std::string bytes;    // String, LString, Utf8String (as stored), Ident, Binary payload
    std::u16string wide;  // WString
    std::vector<std::string> names;     // Set members
    std::vector<Value> list;            // List elements
    std::vector<CollectionItem> items;  // Collection items
    int64_t offset = -1;                // where the tag stood in the stream, -1 if made in code

    static Value integerValue(int64_t v);  // Int8/Int16/Int32 by size, Int64 beyond 32 bits
    static Value extended(double v);
    static Value single(float v);
    static Value boolean(bool v);
    static Value ident(std::string name);
    // Wide text by the string rule: UTF-8 shorter than two bytes a character goes as
    // String/LString when the ANSI bytes equal the UTF-8 ones, else as Utf8String;
    // otherwise as WString.
    static Value text(std::u16string_view text);
    // 8-bit text in the ANSI code page, converted to wide text, then the string rule.
    static Value ansiText(std::string_view bytes);
    static Value binary(std::span<const uint8_t> payload);
    static Value set(std::vector<std::string> members);
    static Value collection(std::vector<CollectionItem> items);

    bool isInteger() const;  // Int8, Int16, Int32, Int64
    bool isNumber() const;   // integers and every floating tag
    bool isString() const;   // String, LString, WString, Utf8String
    bool isBoolean() const { return type == ValueType::False || type == ValueType::True; }

    int64_t toInteger() const;
    double toNumber() const;
    std::u16string toText() const;
    bool toBoolean() const;
    const std::string& toIdent() const;
    std::span<const uint8_t> toBinary() const;
    const std::vector<std::string>& toSet() const;
    const std::vector<CollectionItem>& toCollection() const;

    bool operator==(const Value& other) const;
};

// One property entry: a dotted path ("Fill.Color") and its value. `offset` is where the
// entry began in the stream it was read from (-1 when made in code).
struct Property {
    std::string path;
    Value value;
    int64_t offset = -1;
};

// Finds the last entry whose path equals `path` without regard to ASCII case (a later
// entry overrides an earlier one when a stream holds both); nullptr when absent.
const Value* findProperty(std::span<const Property> properties, std::string_view path);

// One item of a collection value: an optional order number, then its own properties
// with paths relative to the item.
struct CollectionItem {
    std::optional<int64_t> order;
    std::vector<Property> properties;

    const Value* find(std::string_view path) const { return findProperty(properties, path); }
};

}  // namespace qb::streaming
