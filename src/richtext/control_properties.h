#pragma once

#include <optional>
#include <string_view>

#include "richtext/component_values.h"
#include "richtext/document.h"

// A light look into a control's component stream ("TPF0", root object, properties):
// enough to size its placeholder and to find the documents the maker's controls keep
// in binary properties. A stream that cannot be read gives nothing.
namespace qb::rich {

std::optional<Value> findControlProperty(const Control& control, std::string_view name);
// Sets width and height from the stream's Width and Height, when it has them.
void readControlSize(Control& control);
// The RVF document a control keeps in a binary property as an i32 length and bytes
// ("KaruRVAnnotate", "KaruRVDocument"); empty when there is none.
std::vector<uint8_t> controlDocumentBytes(const Control& control, std::string_view property);

// Writes a minimal stream for tests and samples: root object of `className` with the
// given integer, string and binary properties.
struct ControlProperty {
    std::string name;
    Value value;
};
std::vector<uint8_t> writeControlStream(std::string_view className,
                                        const std::vector<ControlProperty>& properties);

}  // namespace qb::rich
