#include "richtext/control_properties.h"

#include <cstring>

#include "core/error.h"

namespace qb::rich {

namespace {

// Positions `in` on the root object's first property; Error when the stream is damaged.
void enterRootObject(ByteReader& bytes, ValueReader& in) {
    if (bytes.string(4, "the stream signature") != "TPF0")
        throw Error(ErrorCode::NotABook, 0, "not a component stream");
    int64_t at = bytes.position();
    uint8_t prefix = bytes.u8("an object prefix");
    if ((prefix & 0xF0) == 0xF0) {
        if (prefix & 2) in.integer("a child position");
    } else {
        bytes.seek(at, "an object");
    }
    in.shortString("a class name");
    in.shortString("an object name");
}

}  // namespace

std::optional<Value> findControlProperty(const Control& control, std::string_view name) {
    try {
        ByteReader bytes(control.stream);
        ValueReader in(bytes);
        enterRootObject(bytes, in);
        while (!in.atListEnd()) {
            std::string property = in.shortString("a property name");
            Value value = in.value("a property value");
            if (property == name) return value;
        }
    } catch (const Error&) {
    }
    return std::nullopt;
}

void readControlSize(Control& control) {
    if (auto width = findControlProperty(control, "Width"); width && width->isInteger())
        control.width = static_cast<int>(width->integer);
    if (auto height = findControlProperty(control, "Height"); height && height->isInteger())
        control.height = static_cast<int>(height->integer);
}

std::vector<uint8_t> controlDocumentBytes(const Control& control, std::string_view property) {
    auto value = findControlProperty(control, property);
    if (!value || value->type != ValueType::Binary || value->binary.size() < 4) return {};
    int32_t n = 0;
    std::memcpy(&n, value->binary.data(), 4);
    if (n <= 0 || static_cast<size_t>(n) > value->binary.size() - 4) return {};
    return {value->binary.begin() + 4, value->binary.begin() + 4 + n};
}

std::vector<uint8_t> writeControlStream(std::string_view className,
                                        const std::vector<ControlProperty>& properties) {
    ByteWriter bytes;
    ValueWriter out(bytes);
    bytes.string("TPF0");
    out.shortString(className);
    out.shortString("");
    for (const auto& p : properties) {
        out.name(p.name);
        if (p.value.isInteger())
            out.integer(p.value.integer);
        else if (p.value.type == ValueType::Binary)
            out.binary(p.value.binary);
        else if (p.value.type == ValueType::True || p.value.type == ValueType::False)
            out.boolean(p.value.boolean());
        else
            out.string(p.value.text);
    }
    out.end();
    out.end();
    return bytes.take();
}

}  // namespace qb::rich
