/*
 * Builds stored controls in memory, so that tests need no sample file for them. A note's text
 * becomes a document, then an RVF stream with its length in front, and so the binary value of a
 * property. storedControl() writes a list of properties into a control stream and reads it back,
 * which gives a test the control as parsed rather than as filled in.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_writer.h"
#include "richtext/control_properties.h"
#include "richtext/rvf_writer.h"
#include "streaming/object.h"

// Controls as a page stores them, made with our own writers.
namespace qb::test {

using streaming::Value;

// A binary property's payload: an i32 length, then the bytes.
inline std::vector<uint8_t> lengthPrefixed(std::span<const uint8_t> bytes) {
    // The length counts only the bytes after it, so an empty span gives a zero length and nothing
    // more.
    ByteWriter out;
    out.i32(static_cast<int32_t>(bytes.size()));
    out.bytes(bytes);
    return out.take();
}

inline rich::Document textDocument(const std::u16string& text) {
    rich::Document doc;
    doc.append(rich::TextRun{text, true, ""});
    return doc;
}

inline Value storedDocument(const rich::Document& doc) {
    return Value::binary(lengthPrefixed(rich::writeRvf(doc, nullptr)));
}

inline streaming::Object controlRecord(std::string className,
                                       std::vector<streaming::Property> properties) {
    streaming::Object record;
    record.className = std::move(className);
    record.properties = std::move(properties);
    return record;
}

// The control item as the RVF reader leaves it.
inline rich::Control storedControl(const std::string& className,
                                   std::vector<streaming::Property> properties) {
    rich::Control c;
    c.className = className;
    // The stream has to be in place before readControlProperties() is called, because the
    // control's properties are read from it.
    c.stream = rich::writeControlStream(className, std::move(properties));
    rich::readControlProperties(c);
    return c;
}

// The title is a plain text value, while the note is a whole document in binary form. Only the
// height can be chosen, for tests that depend on the control's size.
inline std::vector<streaming::Property> annotationProperties(const std::u16string& title,
                                                             const std::u16string& note,
                                                             int height = 16) {
    return {{"Width", Value::integerValue(10), -1},
            {"Height", Value::integerValue(height), -1},
            {"TitleCaption", Value::text(title), -1},
            {"ImageIndexOpen", Value::integerValue(2), -1},
            {"KaruRVAnnotate", storedDocument(textDocument(note)), -1}};
}

}  // namespace qb::test
