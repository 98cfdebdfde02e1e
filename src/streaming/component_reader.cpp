/*
 * Turns the bytes of a component stream into objects, properties and values by recursive descent.
 * readObject() reads a header, then properties up to a zero byte, then child objects up to
 * another. A property's value is offered to the hook first and otherwise goes to readValue(),
 * which branches on a tag byte and comes back to properties through collections. One cursor and
 * one depth count are shared throughout, so each method must leave the cursor just behind what it
 * read.
 */
#include "streaming/component_reader.h"

#include <cstring>

#include "core/error.h"
#include "core/limits.h"
#include "streaming/extended_float.h"

namespace qb::streaming {

// The count is stepped back before the throw because a constructor that throws does not get its
// destructor run; otherwise a reader used again after the error would stay one level too deep.
ComponentReader::NestingGuard::NestingGuard(ComponentReader& reader) : r(reader) {
    if (++r.depth_ > limits::kMaxObjectNesting) {
        --r.depth_;
        throw Error(ErrorCode::LimitExceeded, r.in_.position(),
                    "objects, lists or collections are nested too deeply");
    }
}

ComponentReader::ComponentReader(ByteReader& in, PropertyHook hook)
    : in_(in), hook_(std::move(hook)) {}

void ComponentReader::readSignature() {
    int64_t at = in_.position();
    // The remaining bytes are checked first so that data shorter than four bytes is reported as no
    // component stream rather than as a truncated one.
    if (in_.remaining() < 4 || in_.string(4, "the stream signature") != "TPF0")
        throw Error(ErrorCode::NotAComponentStream, at,
                    "the data does not begin with the component stream signature \"TPF0\"");
}

std::string ComponentReader::readShortString(const char* what) {
    uint8_t length = in_.u8(what);
    return in_.string(length, what);
}

// A byte other than zero is put back, since it already belongs to the next entry: a name's length,
// a value's tag or an object's prefix.
bool ComponentReader::readListEnd() {
    int64_t at = in_.position();
    if (in_.u8("a list entry") == 0) return true;
    in_.seek(at, "a list entry");
    return false;
}

int64_t ComponentReader::readInteger() {
    int64_t at = in_.position();
    Value v = readValue();
    if (!v.isInteger())
        throw Error(ErrorCode::Inconsistent, at,
                    std::string("an integer was expected, but the value is of type ") +
                        valueTypeName(v.type));
    return v.integer;
}

void ComponentReader::readPrefix(Object& object) {
    int64_t at = in_.position();
    uint8_t first = in_.u8("an object record");
    in_.seek(at, "an object record");
    // A high half of 0xF marks a prefix with the flags in the low half: 0xF2 gives flags 2. A
    // first byte of 0x05 is the length of a five-byte class name and stays unread for
    // readShortString().
    if ((first & 0xF0) != 0xF0) return;
    in_.u8("the object prefix");
    object.flags = first & 0x0F;
    if (object.flags & kHasChildPosition) object.childPosition = readInteger();
}

Object ComponentReader::readObjectHeader() {
    Object object;
    object.offset = in_.position();
    readPrefix(object);
    object.className = readShortString("a class name");
    object.name = readShortString("an object name");
    return object;
}

Object ComponentReader::readObject() {
    NestingGuard guard(*this);
    Object object = readObjectHeader();
    readProperties(object.properties);
    while (!readListEnd()) object.children.push_back(readObject());
    return object;
}

bool ComponentReader::readProperty(Property& p) {
    if (readListEnd()) return false;
    p.offset = in_.position();
    p.path = readShortString("a property name");
    // The path is already consumed when the hook runs. A hook returning false must leave the
    // cursor where it was, because readValue() takes the next byte as the tag.
    if (!hook_ || !hook_(p.path, *this, p.value)) p.value = readValue();
    return true;
}

void ComponentReader::readProperties(std::vector<Property>& properties) {
    for (Property p; readProperty(p); p = Property()) properties.push_back(std::move(p));
}

void ComponentReader::readList(Value& v) {
    NestingGuard guard(*this);
    while (!readListEnd()) v.list.push_back(readValue());
}

void ComponentReader::readCollection(Value& v) {
    NestingGuard guard(*this);
    while (!readListEnd()) {
        CollectionItem item;
        int64_t at = in_.position();
        uint8_t tag = in_.u8("a collection item");
        // An item may carry an order number before its 0x01 marker. The cursor goes back first
        // because readInteger() reads the tag itself.
        if (tag >= 0x02 && tag <= 0x04) {
            in_.seek(at, "a collection item");
            item.order = readInteger();
            at = in_.position();
            tag = in_.u8("a collection item");
        }
        if (tag != 0x01)
            throw Error(ErrorCode::Inconsistent, at, "a collection item does not begin with 0x01");
        readProperties(item.properties);
        v.items.push_back(std::move(item));
    }
}

Value ComponentReader::readValue() {
    Value v;
    v.offset = in_.position();
    uint8_t tag = in_.u8("a value tag");
    // Checked before the cast, as the switch has no default and would return an empty value for an
    // unknown tag.
    if (tag > kLastValueType)
        throw Error(ErrorCode::Inconsistent, v.offset,
                    "the value tag " + std::to_string(tag) + " is unknown");
    v.type = static_cast<ValueType>(tag);
    switch (v.type) {
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
        case ValueType::List:
            readList(v);
            break;
        case ValueType::Int8:
            // The cast through int8_t keeps the sign: 0xFF becomes -1, not 255.
            v.integer = static_cast<int8_t>(in_.u8("an integer"));
            break;
        case ValueType::Int16:
            v.integer = in_.i16("an integer");
            break;
        case ValueType::Int32:
            v.integer = in_.i32("an integer");
            break;
        case ValueType::Int64:
        case ValueType::Currency:
            v.integer = in_.i64("an integer");
            break;
        case ValueType::Extended: {
            ExtendedBytes raw;
            in_.read(raw.data(), raw.size(), "an extended float");
            v.number = extendedToDouble(raw);
            break;
        }
        case ValueType::Single: {
            uint32_t bits = in_.u32("a single float");
            float f;
            std::memcpy(&f, &bits, sizeof f);
            v.number = f;
            break;
        }
        case ValueType::Date:
        case ValueType::Double:
            v.number = in_.f64("a double");
            break;
        case ValueType::String:
        case ValueType::Ident:
            v.bytes = readShortString("a string");
            break;
        case ValueType::Binary:
        case ValueType::LString:
        case ValueType::Utf8String: {
            uint32_t length = in_.u32("a length");
            v.bytes = in_.string(length, "a string or binary value");
            break;
        }
        case ValueType::WString: {
            uint32_t count = in_.u32("a wide string length");
            // Room is checked before resizing, so a false length cannot cause a huge allocation.
            // The product is taken in 64 bits: a count of 0x80000000 would wrap to 0 in 32.
            in_.require(int64_t{count} * 2, "a wide string");
            v.wide.resize(count);
            for (auto& unit : v.wide) unit = in_.u16("a wide string");
            break;
        }
        case ValueType::Set: {
            // A set has no count; an empty name, which is a single zero byte, ends it.
            for (std::string name = readShortString("a set member"); !name.empty();
                 name = readShortString("a set member"))
                v.names.push_back(std::move(name));
            break;
        }
        case ValueType::Collection:
            readCollection(v);
            break;
    }
    return v;
}

Result<Object> readComponent(std::span<const uint8_t> data, const PropertyHook& hook) {
    return catchError([&] {
        ByteReader in(data);
        ComponentReader reader(in, hook);
        reader.readSignature();
        return reader.readObject();
    });
}

Result<Value> readValueAt(std::span<const uint8_t> data) {
    return catchError([&] {
        ByteReader in(data);
        ComponentReader reader(in);
        return reader.readValue();
    });
}

}  // namespace qb::streaming
