#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "streaming/value.h"

namespace qb::streaming {

// Flags of the optional prefix byte (0xF0 | flags) before an object record.
enum ObjectFlag : uint8_t {
    kInherited = 1,
    kHasChildPosition = 2,
    kInline = 4,
};

// One object record of a component stream, as stored: class, name, property entries in
// stream order (dotted paths into sub-objects, as "Fill.Color"), then child objects.
// Consumers (drawing model, rich-text controls, style collections) read their fields
// from this tree and decide themselves what an unknown property means.
struct Object {
    uint8_t flags = 0;          // ObjectFlag bits
    int64_t childPosition = 0;  // meaningful with kHasChildPosition
    std::string className;
    std::string name;
    std::vector<Property> properties;
    std::vector<Object> children;
    int64_t offset = -1;  // where the record began in its stream, -1 if made in code

    // The value of the last entry with this path (ASCII case ignored); nullptr if absent.
    const Value* find(std::string_view path) const { return findProperty(properties, path); }
    void add(std::string path, Value value) {
        properties.push_back({std::move(path), std::move(value), -1});
    }

    bool operator==(const Object& other) const;
};

}  // namespace qb::streaming
