/*
 * Appends objects, properties and values to a byte buffer in the layout ComponentReader reads.
 * writeObject() strings the smaller steps together and recurses into children, while other callers
 * can make the same begin and end calls themselves to stream a record without building a tree.
 * Nothing here tracks what is open, so a caller working step by step must close lists, items and
 * objects in the right order.
 */
#include "streaming/component_writer.h"

#include <cstring>
#include <limits>

#include "core/error.h"
#include "streaming/extended_float.h"

namespace qb::streaming {

void ComponentWriter::writeShortString(std::string_view text, const char* what) {
    // The length is one byte: 256 would be cast to 0 and read back as an empty string or the end
    // of a list.
    if (text.size() > 255)
        throw Error(ErrorCode::Inconsistent, -1,
                    std::string(what) + " longer than 255 bytes cannot be stored");
    out_.u8(static_cast<uint8_t>(text.size()));
    out_.string(text);
}

void ComponentWriter::beginObject(std::string_view className, std::string_view name, uint8_t flags,
                                  int64_t childPosition) {
    // Without a prefix, an empty class name would read as the end of a list and a length
    // byte of 0xF0 or more as a prefix.
    if (flags != 0 || className.empty() || className.size() >= 0xF0) {
        out_.u8(static_cast<uint8_t>(0xF0 | (flags & 0x0F)));
        if (flags & kHasChildPosition) writeValue(Value::integerValue(childPosition));
    }
    writeShortString(className, "a class name");
    writeShortString(name, "an object name");
}

void ComponentWriter::writeProperty(std::string_view path, const Value& value) {
    writeShortString(path, "a property path");
    writeValue(value);
}

void ComponentWriter::writeProperties(const std::vector<Property>& properties) {
    for (const auto& p : properties) writeProperty(p.path, p.value);
    endList();
}

// The first zero byte, from writeProperties(), ends the properties and the one here ends the
// children; an object with neither still gets both.
void ComponentWriter::writeObject(const Object& object) {
    beginObject(object.className, object.name, object.flags, object.childPosition);
    writeProperties(object.properties);
    for (const auto& child : object.children) writeObject(child);
    endList();
}

size_t ComponentWriter::beginBinary(std::string_view path) {
    writeShortString(path, "a property path");
    out_.u8(static_cast<uint8_t>(ValueType::Binary));
    size_t at = out_.size();
    out_.i32(0);
    return at;
}

void ComponentWriter::beginCollection(std::string_view path) {
    writeShortString(path, "a property path");
    out_.u8(static_cast<uint8_t>(ValueType::Collection));
}

void ComponentWriter::endBinary(size_t placeholder) {
    // The 4 is the placeholder itself: at offset 20, with ten payload bytes, the size is 34 and 34
    // - 20 - 4 = 10. Call this before writing anything after the payload, or that would be counted
    // too.
    out_.patchI32(placeholder, static_cast<int32_t>(out_.size() - placeholder - 4));
}

namespace {

void writeLength(ByteWriter& out, size_t n) {
    if (n > std::numeric_limits<uint32_t>::max())
        throw Error(ErrorCode::LimitExceeded, -1, "a value longer than 4 GiB cannot be stored");
    out.u32(static_cast<uint32_t>(n));
}

}  // namespace

void ComponentWriter::writeValue(const Value& v) {
    out_.u8(static_cast<uint8_t>(v.type));
    switch (v.type) {
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
        case ValueType::List:
            for (const auto& element : v.list) writeValue(element);
            endList();
            break;
        case ValueType::Int8:
            // The tag decides the width and the cast drops the rest: 300 tagged Int8 would be
            // stored as 44, so the tag must fit the number.
            out_.u8(static_cast<uint8_t>(v.integer));
            break;
        case ValueType::Int16:
            out_.i16(static_cast<int16_t>(v.integer));
            break;
        case ValueType::Int32:
            out_.i32(static_cast<int32_t>(v.integer));
            break;
        case ValueType::Int64:
        case ValueType::Currency:
            out_.i64(v.integer);
            break;
        case ValueType::Extended: {
            auto raw = doubleToExtended(v.number);
            out_.raw(raw.data(), raw.size());
            break;
        }
        case ValueType::Single: {
            float f = static_cast<float>(v.number);
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            out_.u32(bits);
            break;
        }
        case ValueType::Date:
        case ValueType::Double:
            out_.f64(v.number);
            break;
        case ValueType::String:
        case ValueType::Ident:
            writeShortString(v.bytes, "a short string value");
            break;
        case ValueType::Binary:
        case ValueType::LString:
        case ValueType::Utf8String:
            writeLength(out_, v.bytes.size());
            out_.string(v.bytes);
            break;
        case ValueType::WString:
            // The length counts 16-bit units, not bytes; the reader doubles it.
            writeLength(out_, v.wide.size());
            for (char16_t unit : v.wide) out_.u16(unit);
            break;
        case ValueType::Set:
            // The zero byte below is an empty name to the reader, so a member must not be empty or
            // the set would end there.
            for (const auto& name : v.names) writeShortString(name, "a set member");
            out_.u8(0);
            break;
        case ValueType::Collection:
            for (const auto& item : v.items) {
                // The order number goes before the 0x01 of beginItem(), where the reader looks for
                // it; an item without one starts at the marker.
                if (item.order) writeValue(Value::integerValue(*item.order));
                beginItem();
                writeProperties(item.properties);
            }
            endList();
            break;
    }
}

std::vector<uint8_t> writeComponent(const Object& object) {
    ByteWriter out;
    ComponentWriter writer(out);
    writer.writeSignature();
    writer.writeObject(object);
    return out.take();
}

std::vector<uint8_t> writeValueAlone(const Value& value) {
    ByteWriter out;
    // No signature is written, so this is read back with readValueAt(), not readComponent().
    ComponentWriter(out).writeValue(value);
    return out.take();
}

}  // namespace qb::streaming
