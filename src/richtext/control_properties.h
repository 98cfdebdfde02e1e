#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "richtext/document.h"
#include "richtext/rich_page.h"
#include "streaming/object.h"

// The component stream of a control ("TPF0", root object, properties), read through the
// streaming module: enough to size its placeholder and to find the documents the maker's
// controls keep in binary properties.
namespace qb::rich {

// The controls the reader shows, told apart by class name in any ASCII case.
enum class ControlKind : uint8_t {
    Annotation,  // an icon that pops up a note
    TextBox,     // a box showing its own rich-text document
    Drawing,
    Doodle,
    Movie,
    OleObject,
    RangeBar,
    Unknown
};
ControlKind controlKindOf(std::string_view className);

// A control whose stored stream could not be read: the reader says so in its place.
bool controlCannotBeRead(const Control& control);

// Fills the control's properties, width and height from its stream. A stream that
// cannot be read leaves them empty and answers false; the bytes stay as they are.
bool readControlProperties(Control& control);
// The RVF document a control keeps in a binary property as an i32 length and bytes
// ("KaruRVAnnotate", "KaruRVDocument"); empty when there is none.
std::vector<uint8_t> controlDocumentBytes(const Control& control, std::string_view property);
// The same from the property's payload; empty when the length is not positive or runs
// past the payload.
std::vector<uint8_t> storedDocumentBytes(std::span<const uint8_t> payload);
// The page a control shows for such a payload: the page viewer's default styles with the
// document's own merged in. Damaged RVF keeps what could be read, with diagnostics.
RichPage loadControlPage(std::span<const uint8_t> payload);

// A control's stream for tests and samples: root object of `className` with `properties`.
std::vector<uint8_t> writeControlStream(std::string_view className,
                                        std::vector<streaming::Property> properties);

}  // namespace qb::rich
