#include "richtext/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace qb::rich {

namespace {

bool isLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

int hexValue(uint8_t c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr size_t kMaxWordLength = 32;

}  // namespace

RtfToken RtfTokenizer::next() {
    while (!in_.atEnd()) {
        uint8_t c = in_.u8("RTF text");
        switch (c) {
            case '{':
                return {RtfToken::GroupStart};
            case '}':
                return {RtfToken::GroupEnd};
            case '\\':
                return control();
            case '\r':
            case '\n':
            case 0:
                continue;
            default: {
                RtfToken t{RtfToken::Byte};
                t.byte = c;
                return t;
            }
        }
    }
    return {RtfToken::End};
}

RtfToken RtfTokenizer::control() {
    if (in_.atEnd()) return {RtfToken::End};
    uint8_t c = in_.u8("a control word");
    if (!isLetter(c)) {
        if (c == '\r' || c == '\n') {
            RtfToken t{RtfToken::Word};
            t.word = "par";
            return t;
        }
        if (c == '\'') {
            int hi = in_.atEnd() ? -1 : hexValue(in_.u8("a hex byte"));
            int lo = in_.atEnd() ? -1 : hexValue(in_.u8("a hex byte"));
            RtfToken t{RtfToken::HexByte};
            t.byte = static_cast<uint8_t>(std::max(hi, 0) * 16 + std::max(lo, 0));
            return t;
        }
        RtfToken t{RtfToken::Symbol};
        t.byte = c;
        return t;
    }
    RtfToken t{RtfToken::Word};
    t.word.push_back(static_cast<char>(c));
    while (!in_.atEnd()) {
        int64_t at = in_.position();
        c = in_.u8("a control word");
        if (isLetter(c) && t.word.size() < kMaxWordLength) {
            t.word.push_back(static_cast<char>(c));
            continue;
        }
        bool negative = c == '-';
        if (negative && !in_.atEnd()) {
            int64_t digitAt = in_.position();
            uint8_t d = in_.u8("a parameter");
            if (!isDigit(d)) {
                in_.seek(at, "a control word");  // a lone '-' is text
                return t;
            }
            in_.seek(digitAt, "a parameter");
            c = in_.u8("a parameter");
        }
        if (isDigit(c)) {
            int64_t value = 0;
            t.hasParameter = true;
            for (;;) {
                value =
                    std::min<int64_t>(value * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
                if (in_.atEnd()) break;
                at = in_.position();
                c = in_.u8("a parameter");
                if (!isDigit(c)) break;
            }
            t.parameter = static_cast<int32_t>(negative ? -value : value);
            if (isDigit(c)) return t;  // the data ended inside the number
        }
        // One space after a word or its number belongs to the word; anything else
        // ends it and is read again.
        if (c != ' ') in_.seek(at, "a control word");
        return t;
    }
    return t;
}

std::string RtfTokenizer::binary(int64_t n) {
    n = std::clamp<int64_t>(n, 0, in_.remaining());
    return in_.string(n, "binary data");
}

}  // namespace qb::rich
