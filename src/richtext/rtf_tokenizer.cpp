/*
 * A single forward pass over the bytes: next() looks at one byte and either skips it, returns a
 * brace, or hands over to text() or control(). Each of them leaves pos_ on the first byte it did
 * not use, which is where the next call starts. Raw data is the exception: the caller must fetch
 * it with binary() right after the word that announces it, or its bytes would be read as tokens.
 */
#include "richtext/rtf_tokenizer.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace qb::rich {

namespace {

bool isLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}
bool isDropped(uint8_t c) {
    return c == '\r' || c == '\n' || c == 0;
}
// Dropped bytes end a run too, because a token is one unbroken span of the data: "ab", a line feed
// and "cd" come out as two Text tokens.
bool endsText(uint8_t c) {
    return c == '{' || c == '}' || c == '\\' || isDropped(c);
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
    while (!atEnd()) {
        uint8_t c = data_[pos_];
        if (isDropped(c)) {
            ++pos_;
            continue;
        }
        if (!endsText(c)) return text();
        ++pos_;
        if (c == '{') return {RtfToken::GroupStart};
        if (c == '}') return {RtfToken::GroupEnd};
        return control();
    }
    return {RtfToken::End};
}

RtfToken RtfTokenizer::text() {
    size_t start = pos_;
    while (!atEnd() && !endsText(data_[pos_])) ++pos_;
    RtfToken t{RtfToken::Text};
    t.text = data_.subspan(start, pos_ - start);
    return t;
}

RtfToken RtfTokenizer::control() {
    // A backslash as the very last byte gives End.
    if (atEnd()) return {RtfToken::End};
    uint8_t c = data_[pos_++];
    if (!isLetter(c)) {
        if (c == '\r' || c == '\n') {
            RtfToken t{RtfToken::Word};
            t.word = RtfWord::par;
            return t;
        }
        if (c == '\'') {
            int hi = atEnd() ? -1 : hexValue(data_[pos_++]);
            int lo = atEnd() ? -1 : hexValue(data_[pos_++]);
            RtfToken t{RtfToken::HexByte};
            // \'e9 gives 14 * 16 + 9 = 233. A missing or invalid digit counts as 0.
            t.byte = static_cast<uint8_t>(std::max(hi, 0) * 16 + std::max(lo, 0));
            return t;
        }
        RtfToken t{RtfToken::Symbol};
        t.byte = c;
        return t;
    }
    size_t start = pos_ - 1;
    while (!atEnd() && isLetter(data_[pos_]) && pos_ - start < kMaxWordLength) ++pos_;
    RtfToken t{RtfToken::Word};
    auto letters = data_.subspan(start, pos_ - start);
    t.word = findRtfWord(
        std::string_view(reinterpret_cast<const char*>(letters.data()), letters.size()));
    if (atEnd()) return t;
    // The sign is only looked at here; a '-' with no digit after it stays in the data as text.
    bool negative = data_[pos_] == '-';
    size_t digits = pos_ + (negative ? 1 : 0);
    if (digits < data_.size() && isDigit(data_[digits])) {
        int64_t value = 0;
        // The value sticks at 2147483647 while the remaining digits are still consumed, so long
        // numbers neither overflow nor leave digits behind as text. Negating that maximum fits in
        // 32 bits as well.
        for (pos_ = digits; !atEnd() && isDigit(data_[pos_]); ++pos_)
            value = std::min<int64_t>(value * 10 + (data_[pos_] - '0'),
                                      std::numeric_limits<int32_t>::max());
        t.hasParameter = true;
        t.parameter = static_cast<int32_t>(negative ? -value : value);
    }
    // One space after a word or its number belongs to the word.
    if (!atEnd() && data_[pos_] == ' ') ++pos_;
    return t;
}

std::span<const uint8_t> RtfTokenizer::binary(int64_t n) {
    // A negative n gives an empty span.
    size_t count =
        static_cast<size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(data_.size() - pos_)));
    auto bytes = data_.subspan(pos_, count);
    pos_ += count;
    return bytes;
}

}  // namespace qb::rich
