#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/byte_writer.h"

// The typed values of Delphi component streams, as far as rich text needs them: style
// collections, table streams and the size of embedded controls. The general object tree
// lives in the streaming module; the table's cell grid is not one typed value, so the
// table reader walks these values itself.
namespace qb::rich {

enum class ValueType : uint8_t {
    Null = 0x00,
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Extended = 0x05,
    String = 0x06,
    Ident = 0x07,
    False = 0x08,
    True = 0x09,
    Binary = 0x0A,
    Set = 0x0B,
    LString = 0x0C,
    Nil = 0x0D,
    Collection = 0x0E,
    Single = 0x0F,
    Currency = 0x10,
    Date = 0x11,
    WString = 0x12,
    Int64 = 0x13,
    Utf8String = 0x14,
    Double = 0x15,
};

// One scalar value. Strings are UTF-8 (8-bit strings decoded with the system ANSI code
// page); identifiers keep their ASCII; sets list their member names.
struct Value {
    ValueType type = ValueType::Null;
    int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<std::string> members;
    std::vector<uint8_t> binary;

    bool isInteger() const;
    bool isString() const;
    bool boolean() const { return type == ValueType::True; }
};

// Reads values through the bounded cursor; throws Error on damage. Lists and collections
// are either walked by the caller (peek, then listStart/atListEnd) or skipped whole.
class ValueReader {
public:
    explicit ValueReader(ByteReader& in) : in_(in) {}

    ByteReader& bytes() { return in_; }
    ValueType peekType();
    std::string shortString(const char* what);
    // Reads a scalar; a list or collection is skipped and comes back with only its type.
    Value value(const char* what);
    void skipValue(const char* what);
    int64_t integer(const char* what);  // an integer value; Error when it is another type
    // True (and consumes the 00) when the next byte ends a list.
    bool atListEnd();
    void expect(ValueType type, const char* what);

private:
    void skipNested(ValueType type, int depth);
    ByteReader& in_;
};

// The writer's side: the smallest integer type, like Delphi's own writer.
class ValueWriter {
public:
    explicit ValueWriter(ByteWriter& out) : out_(out) {}
    void shortString(std::string_view text);
    void integer(int64_t v);
    void string(std::string_view utf8);  // as String when 7-bit, else UTF8String
    void ident(std::string_view name);
    void boolean(bool v);
    void set(const std::vector<std::string_view>& members);
    void binary(std::span<const uint8_t> data);
    void type(ValueType t) { out_.u8(static_cast<uint8_t>(t)); }
    void end() { out_.u8(0); }
    // A property: its name, then the caller writes one value.
    void name(std::string_view property) { shortString(property); }

private:
    ByteWriter& out_;
};

}  // namespace qb::rich
