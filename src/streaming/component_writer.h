#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/byte_writer.h"
#include "streaming/object.h"
#include "streaming/value.h"

namespace qb::streaming {

// Writes the binary component stream. Values are written with the tag they carry (see
// Value's factories for the writer's rules on integers and strings). Names, paths and
// identifiers longer than 255 bytes cannot be stored and throw Error(Inconsistent).
class ComponentWriter {
public:
    explicit ComponentWriter(ByteWriter& out) : out_(out) {}

    void writeSignature() { out_.string("TPF0"); }
    // Prefix (when flags are set or the class name needs one), class name, object name. Properties
    // follow, then endList(), then child objects, then endList().
    void beginObject(std::string_view className, std::string_view name, uint8_t flags = 0,
                     int64_t childPosition = 0);
    void writeProperty(std::string_view path, const Value& value);
    void endList() { out_.u8(0); }
    void writeValue(const Value& value);
    void writeObject(const Object& object);

    // A binary property whose payload is written in place: beginBinary writes the path,
    // the tag and a length placeholder; endBinary fills in the length of what followed.
    size_t beginBinary(std::string_view path);
    void endBinary(size_t placeholder);
    // A collection property written in place: beginCollection writes the path and the
    // tag; each item is beginItem(), its properties, endList(); endList() closes it.
    void beginCollection(std::string_view path);
    void beginItem() { out_.u8(0x01); }
    ByteWriter& bytes() { return out_; }

private:
    void writeShortString(std::string_view text, const char* what);
    void writeProperties(const std::vector<Property>& properties);

    ByteWriter& out_;
};

// "TPF0" followed by the object.
std::vector<uint8_t> writeComponent(const Object& object);
// One value alone (a bare collection for rich-text style sheets).
std::vector<uint8_t> writeValueAlone(const Value& value);

}  // namespace qb::streaming
