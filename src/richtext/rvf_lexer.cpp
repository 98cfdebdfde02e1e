/*
 * Cuts the input into lines of three kinds and splits header lines into tokens and fields. The
 * caller picks the kind of line, as nothing in the bytes tells them apart. Each line method also
 * records in crlf_ whether binary or Unicode data may follow. Header parsing works on a finished
 * line and reports failure as an empty optional, whereas the line methods throw.
 */
#include "richtext/rvf_lexer.h"

#include <limits>

#include "core/error.h"

namespace qb::rich {

std::string RvfLexer::textLine(const char* what) {
    std::string line;
    in_.require(1, what);
    while (!in_.atEnd()) {
        uint8_t c = in_.u8(what);
        if (c == 0) {
            // Stepping back makes the error's offset that of the NUL itself.
            in_.seek(in_.position() - 1, what);
            throw Error(ErrorCode::Inconsistent, in_.position(),
                        std::string(what) + " holds a NUL byte");
        }
        if (c == '\r' || c == '\n') {
            bool lf = c == '\n';
            crlf_ = false;
            if (!lf && !in_.atEnd()) {
                // A CR needs a look at the next byte: an LF belongs to this line end, anything
                // else is given back as the start of the next line.
                int64_t at = in_.position();
                if (in_.u8(what) == '\n')
                    crlf_ = true;
                else
                    in_.seek(at, what);
            }
            return line;
        }
        line.push_back(static_cast<char>(c));
    }
    crlf_ = false;  // the data ended without a line end
    return line;
}

std::vector<uint8_t> RvfLexer::binaryLine(const char* what) {
    int32_t n = in_.i32(what);
    // Checked before `n` is used as a size; the offset points at the length field, four bytes
    // back.
    if (n < 0)
        throw Error(ErrorCode::Inconsistent, in_.position() - 4,
                    std::string(what) + " has a negative length");
    in_.require(n, what);
    // Binary data has no line end of its own, so further binary or Unicode data may follow it
    // directly.
    crlf_ = true;
    return in_.bytes(n, what);
}

std::u16string RvfLexer::unicodeLine(const char* what) {
    std::u16string line;
    for (;;) {
        char16_t unit = in_.u16(what);
        if (unit == 0x2029) break;
        if (unit == 0)
            throw Error(ErrorCode::Inconsistent, in_.position() - 2,
                        std::string(what) + " holds a U+0000 unit");
        line.push_back(unit);
    }
    crlf_ = true;
    return line;
}

namespace {

std::optional<int32_t> parseInt(std::string_view token) {
    // A lone '-' and an empty token have no digits and are not numbers.
    size_t i = token.starts_with('-') ? 1 : 0;
    if (i >= token.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < token.size(); ++i) {
        char c = token[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The extra 1 lets -2147483648 through; a positive 2147483648 is refused after the loop.
        // Stopping here also keeps long digit strings from overflowing the 64-bit value.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (token.starts_with('-')) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::optional<std::vector<HeaderToken>> tokenizeHeader(std::string_view line) {
    std::vector<HeaderToken> tokens;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        HeaderToken token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // A doubled quote is one literal quote: "a""b" in quotes yields a"b. A single
                    // quote closes the token, even with no space after it.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        token.text.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token.text.push_back(line[i++]);
            }
            if (!closed) return std::nullopt;
        } else {
            size_t end = line.find(' ', i);
            if (end == std::string_view::npos) end = line.size();
            token.text = std::string(line.substr(i, end - i));
            // Only unquoted tokens get a number, so a quoted "12" remains a name.
            token.number = parseInt(token.text);
            i = end;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::optional<RvfHeader> parseHeader(std::string_view line, bool hasOptions) {
    auto tokens = tokenizeHeader(line);
    // The caller must know the version first, as the same line reads differently: in "-3 4 0 0 2 0
    // 1" the mode is 2 with Options, but 0 without.
    size_t fixed = hasOptions ? 6 : 5;
    if (!tokens || tokens->size() < fixed) return std::nullopt;
    auto& t = *tokens;
    RvfHeader h;
    h.type = t[0];
    if (!h.type.quoted && !h.type.number) return std::nullopt;
    size_t k = 1;
    if (!t[k].number || *t[k].number < 0) return std::nullopt;
    h.count = *t[k++].number;
    h.para = t[k++];
    if (!h.para.quoted && !h.para.number) return std::nullopt;
    if (hasOptions) {
        if (!t[k].number) return std::nullopt;
        h.options = *t[k++].number;
    }
    if (!t[k].number) return std::nullopt;
    h.mode = *t[k++].number;
    h.tag = t[k++];
    h.tail.assign(t.begin() + static_cast<std::ptrdiff_t>(k), t.end());
    return h;
}

}  // namespace qb::rich
