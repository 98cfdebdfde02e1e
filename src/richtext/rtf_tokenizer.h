#pragma once

#include <cstdint>
#include <string>

#include "core/byte_reader.h"

// Splits RTF bytes into tokens: group braces, control words with their optional
// parameter, control symbols, hexadecimal bytes (\'hh) and plain bytes. Raw CR and LF
// are dropped, except that a backslash before one means \par.
namespace qb::rich {

struct RtfToken {
    enum Kind : uint8_t { End, GroupStart, GroupEnd, Word, Symbol, HexByte, Byte };
    Kind kind = End;
    std::string word;  // control word, letters only
    bool hasParameter = false;
    int32_t parameter = 0;
    uint8_t byte = 0;  // the symbol, the byte of \'hh, or the plain byte
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(ByteReader& in) : in_(in) {}

    RtfToken next();
    // The n raw bytes after \binN; fewer when the data ends first.
    std::string binary(int64_t n);
    int64_t position() const { return in_.position(); }

private:
    RtfToken control();
    ByteReader& in_;
};

}  // namespace qb::rich
