#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/byte_reader.h"
#include "core/result.h"
#include "streaming/object.h"
#include "streaming/value.h"

namespace qb::streaming {

class ComponentReader;

// Called for every property entry before its value is read. A hook that recognises a
// path whose value is not one self-describing value (a table's cell grid) reads it from
// `reader`, stores what it wants to keep in `out` and returns true; returning false
// lets the generic value reader go on.
using PropertyHook =
    std::function<bool(std::string_view path, ComponentReader& reader, Value& out)>;

// Pull reader of the binary component stream over a bounded cursor, for readers inside the
// cores that apply entries as they come. Every fault (unknown tag, truncation, nesting
// beyond limits::kMaxObjectNesting) throws qb::Error with the offset; nothing is allocated
// before its length has been checked against the bytes that remain. Strict: no structure
// is skipped or guessed. Callers outside the cores use readComponent and readValueAt.
class ComponentReader {
public:
    explicit ComponentReader(ByteReader& in, PropertyHook hook = {});

    ByteReader& bytes() { return in_; }

    // Reads "TPF0"; anything else throws Error(NotAComponentStream).
    void readSignature();
    // One whole object record: prefix, class, name, properties, children.
    Object readObject();
    // The parts of a record one at a time, for readers that apply entries as they come
    // instead of keeping the tree: the header (prefix, class, name; properties and
    // children left empty), then readProperty until it returns false (the 0x00 after the
    // properties is consumed), then child records until readListEnd() is true. Nesting
    // is the caller's to bound, with a NestingGuard per record.
    Object readObjectHeader();
    bool readProperty(Property& out);
    struct NestingGuard {
        explicit NestingGuard(ComponentReader& reader);
        ~NestingGuard() { r.depth_--; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        ComponentReader& r;
    };
    // One value, starting at its tag.
    Value readValue();
    // An integer value (tags Int8, Int16, Int32, Int64); other tags throw.
    int64_t readInteger();
    std::string readShortString(const char* what);
    // True and consumed when the next byte is the 0x00 that ends a list.
    bool readListEnd();

private:
    void readPrefix(Object& object);
    void readProperties(std::vector<Property>& properties);
    void readCollection(Value& v);
    void readList(Value& v);

    ByteReader& in_;
    PropertyHook hook_;
    int depth_ = 0;
};

// A whole stream: "TPF0" then one object. Bytes after the object are left unread. The
// error of the first fault, with its offset, when the stream does not read whole.
Result<Object> readComponent(std::span<const uint8_t> data, const PropertyHook& hook = {});
// One value at the start of `data`, such as a bare collection ("0E ..."), which is how
// rich-text style sheets are stored.
Result<Value> readValueAt(std::span<const uint8_t> data);

}  // namespace qb::streaming
