/*
 * Turns a control's stored component stream into typed properties, and finds and loads the
 * rich-text document kept in one of them. readControlProperties fills the property list that
 * controlDocumentBytes later searches, so it has to run first. The length-prefixed payload found
 * there is unwrapped by storedDocumentBytes, which loadControlPage also uses before it builds a
 * page.
 */
#include "richtext/control_properties.h"

#include <cstring>

#include "core/ascii.h"
#include "core/error.h"
#include "richtext/rich_page.h"
#include "streaming/component_reader.h"
#include "streaming/component_writer.h"

namespace qb::rich {

ControlKind controlKindOf(std::string_view className) {
    static constexpr std::pair<std::string_view, ControlKind> kKinds[] = {
        {"tkarurvannotate", ControlKind::Annotation}, {"tkarurve", ControlKind::TextBox},
        {"tkarudtp", ControlKind::Drawing},           {"tkarupaint", ControlKind::Doodle},
        {"tkaruflashinner", ControlKind::Movie},      {"tolecontainer", ControlKind::OleObject},
        {"tcustomrangebar", ControlKind::RangeBar},   {"trangebar", ControlKind::RangeBar},
    };
    // The table's names are all lower case and matched whole, so a new entry must be lower case
    // too.
    const std::string name = asciiLower(className);
    for (const auto& [known, kind] : kKinds)
        if (name == known) return kind;
    return ControlKind::Unknown;
}

// Judges by the empty property list, so the answer means something only after
// readControlProperties has been tried.
bool controlCannotBeRead(const Control& control) {
    return control.properties.empty() && !control.stream.empty();
}

bool readControlProperties(Control& control) {
    try {
        streaming::Object root = streaming::readComponent(control.stream).value();
        // Reached only once the read has succeeded, so an Error leaves the control as it was.
        control.properties = std::move(root.properties);
    } catch (const Error&) {
        return false;
    }
    // A missing or non-integer size leaves the field at its earlier value and still counts as
    // success.
    if (const auto* width = streaming::findProperty(control.properties, "Width");
        width && width->isInteger())
        control.width = static_cast<int>(width->integer);
    if (const auto* height = streaming::findProperty(control.properties, "Height");
        height && height->isInteger())
        control.height = static_cast<int>(height->integer);
    return true;
}

std::vector<uint8_t> controlDocumentBytes(const Control& control, std::string_view property) {
    const auto* value = streaming::findProperty(control.properties, property);
    if (!value || value->type != streaming::ValueType::Binary) return {};
    return storedDocumentBytes(value->toBinary());
}

std::vector<uint8_t> storedDocumentBytes(std::span<const uint8_t> payload) {
    if (payload.size() < 4) return {};
    int32_t n = 0;
    std::memcpy(&n, payload.data(), 4);
    // The size test above keeps the subtraction from wrapping. A 10-byte payload may claim 6 bytes
    // but not 7; bytes past the claimed length are ignored.
    if (n <= 0 || static_cast<size_t>(n) > payload.size() - 4) return {};
    return {payload.begin() + 4, payload.begin() + 4 + n};
}

RichPage loadControlPage(std::span<const uint8_t> payload) {
    RichPage page;
    page.styles = StyleSheet::pageDefaults();
    insertRvf(page, storedDocumentBytes(payload));
    return page;
}

std::vector<uint8_t> writeControlStream(std::string_view className,
                                        std::vector<streaming::Property> properties) {
    streaming::Object root;
    root.className = std::string(className);
    root.properties = std::move(properties);
    return streaming::writeComponent(root);
}

}  // namespace qb::rich
