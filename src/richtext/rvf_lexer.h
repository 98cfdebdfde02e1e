#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_reader.h"

// The lexical layer of RVF: text lines (ended by CR, LF or CR LF), binary lines (i32
// length and bytes, no line end) and Unicode lines (UTF-16LE up to U+2029), and the
// tokens of a record header.
namespace qb::rich {

class RvfLexer {
public:
    explicit RvfLexer(ByteReader& in) : in_(in) {}

    ByteReader& bytes() { return in_; }
    bool atEnd() const { return in_.atEnd(); }
    int64_t position() const { return in_.position(); }

    // A NUL byte ends the line without being consumed: Error(Inconsistent).
    std::string textLine(const char* what);
    std::vector<uint8_t> binaryLine(const char* what);
    std::u16string unicodeLine(const char* what);
    // Binary and Unicode data must follow a line that ended in CR LF.
    bool lastLineEndedWithCrLf() const { return crlf_; }

private:
    ByteReader& in_;
    bool crlf_ = true;
};

struct HeaderToken {
    bool quoted = false;
    std::string text;  // a quoted token's text with "" undone
    std::optional<int32_t> number;
};

// Splits a header line; nothing when a token is malformed (an unclosed quote, or an
// unquoted token that is not an integer where the grammar needs one is left to the caller).
std::optional<std::vector<HeaderToken>> tokenizeHeader(std::string_view line);

// The fields common to every record header.
struct RvfHeader {
    HeaderToken type;
    int32_t count = 0;
    HeaderToken para;
    int32_t options = 0;
    int32_t mode = 0;
    HeaderToken tag;
    std::vector<HeaderToken> tail;

    int32_t typeCode() const { return type.number.value_or(0); }
    bool isTextRecord() const { return type.quoted || typeCode() >= 0; }
    int32_t tailInt(size_t i, int32_t fallback) const {
        return i < tail.size() && tail[i].number ? *tail[i].number : fallback;
    }
};

// A header of a file that has (version >= 1.2) or lacks the Options field.
std::optional<RvfHeader> parseHeader(std::string_view line, bool hasOptions);

}  // namespace qb::rich
