/*
 * Reads and writes the typed values of a binary component stream: a type byte, then data whose
 * layout depends on it. On the reading side value() does the decoding, and integer() and
 * skipValue() are built on it; lists and collections go to skipNested, which passes over their
 * contents, so the resulting Value holds just their type. Callers that want the contents walk them
 * with peekType, atListEnd and expect. The writer picks a compact form for integers and strings,
 * and text in memory is UTF-8 in both directions.
 */
#include "richtext/component_values.h"

#include <bit>
#include <cstring>

#include "core/code_page.h"
#include "core/error.h"
#include "core/limits.h"

namespace qb::rich {

namespace {

// The bytes are copied into a char16_t string because a byte buffer may not be read through a
// char16_t pointer.
std::string utf16BytesToUtf8(const std::vector<uint8_t>& raw) {
    std::u16string text(raw.size() / 2, u'\0');
    std::memcpy(text.data(), raw.data(), text.size() * 2);
    return utf16ToUtf8(text);
}

}  // namespace

// Currency is left out although value() fills `integer` for it as well, so ValueReader::integer
// rejects a currency value.
bool Value::isInteger() const {
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 ||
           type == ValueType::Int64;
}

// An Ident also carries text but is a name, not a string, and does not count here.
bool Value::isString() const {
    return type == ValueType::String || type == ValueType::LString || type == ValueType::WString ||
           type == ValueType::Utf8String;
}

// Puts the position back after the read, so the next call sees the same type byte again.
ValueType ValueReader::peekType() {
    int64_t at = in_.position();
    uint8_t t = in_.u8("a value type");
    in_.seek(at, "a value type");
    return static_cast<ValueType>(t);
}

std::string ValueReader::shortString(const char* what) {
    uint8_t n = in_.u8(what);
    return in_.string(n, what);
}

// Consumes the end marker only when it is there. After a true result the position is past the
// list, so asking again would test whatever follows it.
bool ValueReader::atListEnd() {
    if (peekType() != ValueType::Null) return false;
    in_.u8("a list end");
    return true;
}

void ValueReader::expect(ValueType type, const char* what) {
    // The position is noted before the read, so the error points at the offending type byte and
    // not behind it.
    int64_t at = in_.position();
    if (static_cast<ValueType>(in_.u8(what)) != type)
        throw Error(ErrorCode::Inconsistent, at, std::string(what) + " has an unexpected type");
}

int64_t ValueReader::integer(const char* what) {
    int64_t at = in_.position();
    Value v = value(what);
    if (!v.isInteger())
        throw Error(ErrorCode::Inconsistent, at, std::string(what) + " is not a number");
    return v.integer;
}

// Reads one whole value and leaves the position just after it, which is what makes skipping a
// value the same as reading it. An unknown type has to be an error, because its length, and so the
// start of the next value, cannot be known.
Value ValueReader::value(const char* what) {
    int64_t at = in_.position();
    Value v;
    v.type = static_cast<ValueType>(in_.u8(what));
    switch (v.type) {
        case ValueType::Int8:
            v.integer = static_cast<int8_t>(in_.u8(what));
            break;
        case ValueType::Int16:
            v.integer = in_.i16(what);
            break;
        case ValueType::Int32:
            v.integer = in_.i32(what);
            break;
        case ValueType::Int64:
        case ValueType::Currency:
            v.integer = in_.i64(what);
            break;
        case ValueType::Extended:
            // The ten bytes are passed over without being decoded: the Value keeps its type, and
            // `number` keeps its initial value.
            in_.skip(10, what);
            break;
        case ValueType::Single: {
            uint32_t bits = in_.u32(what);
            v.number = std::bit_cast<float>(bits);
            break;
        }
        case ValueType::Date:
        case ValueType::Double:
            v.number = in_.f64(what);
            break;
        case ValueType::String:
            v.text = ansiToUtf8(shortString(what));
            break;
        case ValueType::Ident:
            v.text = shortString(what);
            break;
        case ValueType::LString:
            // The length prefix here has 32 bits, against 8 in a String. Both hold ANSI text and
            // are converted, while Utf8String is taken as it is.
            v.text = ansiToUtf8(in_.string(in_.u32(what), what));
            break;
        case ValueType::Utf8String:
            v.text = in_.string(in_.u32(what), what);
            break;
        case ValueType::WString: {
            uint32_t units = in_.u32(what);
            // The count is widened before doubling: 0x80000000 units times 2 would wrap to 0 in 32
            // bits.
            in_.require(int64_t{units} * 2, what);
            v.text = utf16BytesToUtf8(in_.bytes(int64_t{units} * 2, what));
            break;
        }
        case ValueType::Binary:
            v.binary = in_.bytes(in_.u32(what), what);
            break;
        case ValueType::Set:
            // An empty name ends the set, so the loop reads one string more than there are
            // members.
            for (std::string m = shortString(what); !m.empty(); m = shortString(what))
                v.members.push_back(std::move(m));
            break;
        // These have no data after the type byte; the type itself is the value.
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
        case ValueType::Null:
            break;
        case ValueType::List:
        case ValueType::Collection:
            skipNested(v.type, 0);
            break;
        default:
            throw Error(ErrorCode::Inconsistent, at,
                        std::string(what) + " has unknown value type " +
                            std::to_string(static_cast<int>(v.type)));
    }
    return v;
}

void ValueReader::skipValue(const char* what) {
    (void)value(what);
}

// Skips the contents of a list or collection whose type byte was read.
void ValueReader::skipNested(ValueType type, int depth) {
    // The nesting comes from the input and each level is a recursive call, so the limit keeps a
    // deeply nested stream from exhausting the stack.
    if (depth > limits::kMaxObjectNesting)
        throw Error(ErrorCode::LimitExceeded, in_.position(), "values nest too deeply");
    while (!atListEnd()) {
        if (type == ValueType::List) {
            ValueType inner = peekType();
            // Nested lists recurse from here with depth + 1. Through skipValue they would reach
            // value(), which starts again at depth 0, and the limit would never take effect.
            if (inner == ValueType::List || inner == ValueType::Collection) {
                in_.u8("a list");
                skipNested(inner, depth + 1);
            } else {
                skipValue("a list element");
            }
            continue;
        }
        // A collection item: an optional order number, then a property list.
        if (peekType() != ValueType::List) skipValue("a collection item's order");
        expect(ValueType::List, "a collection item");
        // Each item has an end marker of its own, consumed here; the one that ends the collection
        // is consumed by the outer loop.
        while (!atListEnd()) {
            shortString("a property name");
            ValueType inner = peekType();
            if (inner == ValueType::List || inner == ValueType::Collection) {
                in_.u8("a property value");
                skipNested(inner, depth + 1);
            } else {
                skipValue("a property value");
            }
        }
    }
}

// The length is a single byte, so longer text is cut to 255 bytes; string() never passes more than
// that.
void ValueWriter::shortString(std::string_view text) {
    auto n = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
    out_.u8(n);
    out_.string(text.substr(0, n));
}

// Picks the narrowest type that holds the number: 127 goes out as Int8, 128 as Int16, 40000 as
// Int32. The reader widens each of them back to 64 bits, so the choice does not change the value.
void ValueWriter::integer(int64_t v) {
    if (v >= INT8_MIN && v <= INT8_MAX) {
        type(ValueType::Int8);
        out_.u8(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
        type(ValueType::Int16);
        out_.i16(static_cast<int16_t>(v));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
        type(ValueType::Int32);
        out_.i32(static_cast<int32_t>(v));
    } else {
        type(ValueType::Int64);
        out_.i64(v);
    }
}

void ValueWriter::string(std::string_view utf8) {
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    // Pure ASCII reads the same in ANSI and UTF-8, so it can take the short form up to 255 bytes.
    // At 256 bytes, or with a single byte of 0x80 or above, the UTF-8 form with its 32-bit length
    // is used.
    if (ascii && utf8.size() < 256) {
        type(ValueType::String);
        shortString(utf8);
        return;
    }
    type(ValueType::Utf8String);
    out_.u32(static_cast<uint32_t>(utf8.size()));
    out_.string(utf8);
}

void ValueWriter::ident(std::string_view name) {
    type(ValueType::Ident);
    shortString(name);
}

void ValueWriter::boolean(bool v) {
    type(v ? ValueType::True : ValueType::False);
}

// The zero byte is an empty name that ends the set, so no member may be empty: the reader would
// stop there and take the rest for the next value.
void ValueWriter::set(const std::vector<std::string_view>& members) {
    type(ValueType::Set);
    for (auto m : members) shortString(m);
    out_.u8(0);
}

void ValueWriter::binary(std::span<const uint8_t> data) {
    type(ValueType::Binary);
    out_.u32(static_cast<uint32_t>(data.size()));
    out_.bytes(data);
}

}  // namespace qb::rich
