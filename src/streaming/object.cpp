/*
 * Compares object trees by content, recursing through the children. Offsets of records and
 * properties are left out, so a parsed tree can equal one built in code.
 */
#include "streaming/object.h"

#include <algorithm>

namespace qb::streaming {

bool Object::operator==(const Object& other) const {
    auto sameProperty = [](const Property& a, const Property& b) {
        return a.path == b.path && a.value == b.value;
    };
    return flags == other.flags && childPosition == other.childPosition &&
           className == other.className && name == other.name &&
           std::ranges::equal(properties, other.properties, sameProperty) &&
           children == other.children;
}

}  // namespace qb::streaming
