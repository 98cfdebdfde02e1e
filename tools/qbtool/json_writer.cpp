/*
 * Writes JSON straight to a stream, keeping just enough state to place the commas. Each begin call
 * pushes an entry on first_ and each end call pops it, so the two must pair up. Values, keys and
 * opening brackets go through separate(), which decides whether a comma is due.
 */
#include "json_writer.h"

#include <cstdio>

namespace qbtool {

// Writing 1 and 2 into an array gives [1,2]: the first call finds true in first_ and clears it,
// the second finds false and puts the comma. After a key nothing is written, as the comma went
// before the key.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ << ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ << '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    first_.pop_back();
    out_ << '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ << '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    first_.pop_back();
    out_ << ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    // Reusing value() gives the name its comma and its escapes; afterKey_ must be set after it, or
    // the name itself would use it up.
    value(name);
    out_ << ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out_ << '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out_ << "\\\"";
                break;
            case '\\':
                out_ << "\\\\";
                break;
            case '\n':
                out_ << "\\n";
                break;
            case '\r':
                out_ << "\\r";
                break;
            case '\t':
                out_ << "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out_ << buf;
                } else {
                    out_ << c;
                }
        }
    }
    out_ << '"';
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    separate();
    out_ << number;
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    char buf[32];
    // Seventeen significant digits bring back the same double when read, at the price of 0.1
    // showing as 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", number);
    out_ << buf;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ << (flag ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ << "null";
    return *this;
}

}  // namespace qbtool
