#pragma once

#include <cstdint>
#include <span>

#include "richtext/rtf_words.h"

// Splits RTF bytes into tokens: group braces, control words with their optional
// parameter, control symbols, hexadecimal bytes (\'hh) and runs of plain bytes. Raw CR,
// LF and NUL are dropped, except that a backslash before CR or LF means \par. Each byte
// is looked at once; tokens point into the data and copy nothing.
namespace qb::rich {

// RTF measures lengths in twips; the model measures them in pixels at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

struct RtfToken {
    enum Kind : uint8_t { End, GroupStart, GroupEnd, Word, Symbol, HexByte, Text };
    Kind kind = End;
    RtfWord word = RtfWord::unknown;
    bool hasParameter = false;
    int32_t parameter = 0;
    uint8_t byte = 0;               // the symbol, or the byte of \'hh
    std::span<const uint8_t> text;  // plain bytes; valid while the data is
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(std::span<const uint8_t> data) : data_(data) {}

    RtfToken next();
    // The n raw bytes after \binN; fewer when the data ends first.
    std::span<const uint8_t> binary(int64_t n);
    int64_t position() const { return static_cast<int64_t>(pos_); }

private:
    RtfToken control();
    RtfToken text();
    bool atEnd() const { return pos_ >= data_.size(); }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;  // never past data_.size()
};

}  // namespace qb::rich
