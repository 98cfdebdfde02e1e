/*
 * Turns the text form into an object tree by recursive descent over one string view. An entry
 * check looks at the first word, then parseDocument reads the root object, whose properties,
 * values and children are parsed by methods that call one another. They share the position pos_
 * and the nesting counter depth_, and look ahead by one character or one word without consuming
 * it. A syntax error is thrown from fail and abandons the parser, so nothing is restored on the
 * way out. The tree owns copies of its strings, while the parser merely views the input.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/code_page.h"
#include "core/error.h"
#include "core/limits.h"
#include "streaming/component_writer.h"
#include "streaming/text_form.h"

namespace qb::streaming {

namespace {

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Folds ASCII letters only, so the result does not depend on the locale. Words of different length
// are unequal.
bool sameWord(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Gives -1 for a character that is no hexadecimal digit, which callers use as their loop end. It
// serves decimal digits too.
int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Reads the text character by character; the grammar is small enough that the parser
// asks for what it expects next rather than working from a token list.
class TextParser {
public:
    // The mark is removed before parsing and decides how decodeQuoted reads the bytes of quoted
    // text.
    explicit TextParser(std::string_view text) : text_(text) {
        if (text_.starts_with(kUtf8Mark)) {
            text_.remove_prefix(kUtf8Mark.size());
            utf8_ = true;
        }
    }

    Object parseDocument() {
        Object root = parseObject();
        skipBlanks();
        if (pos_ < text_.size()) fail("text follows the last END");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& what,
                           ErrorCode code = ErrorCode::Inconsistent) const {
        int line = 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + pos_, '\n'));
        throw Error(code, static_cast<int64_t>(pos_),
                    "line " + std::to_string(line) + " of the text form: " + what);
    }

    // Objects, lists and collections share this one counter, since they can nest in each other and
    // all use the call stack. Each successful return must be paired with --depth_, otherwise
    // siblings would add up as if they were nested.
    void enter() {
        if (++depth_ > limits::kMaxObjectNesting)
            fail("objects, lists or collections are nested too deeply", ErrorCode::LimitExceeded);
    }

    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }
    // Skips blanks first, so after a call pos_ stands on the next significant character even when
    // the caller does not take it. The '\0' stands for the end of the text.
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    // Blanks are consumed even when the character does not match. Because of this, "Fill . Color"
    // is read as the path "Fill.Color".
    bool accept(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    void expect(char c) {
        if (!accept(c)) fail(std::string("'") + c + "' is expected");
    }
    // Returns a view into the text, so callers copy what they keep. It fails rather than return an
    // empty word, which also stops loops that ask for names at the end of the text.
    std::string_view word() {
        skipBlanks();
        size_t start = pos_;
        if (pos_ < text_.size() && isIdentStart(text_[pos_]))
            while (pos_ < text_.size() && isIdentChar(text_[pos_])) ++pos_;
        if (start == pos_) fail("a name is expected");
        return text_.substr(start, pos_ - start);
    }
    // Compares the whole word, so a property called "Ending" is not taken for END. Only blanks are
    // consumed; the caller takes the keyword with word().
    bool nextWordIs(std::string_view keyword) {
        skipBlanks();
        size_t end = pos_;
        while (end < text_.size() && isIdentChar(text_[end])) ++end;
        return sameWord(text_.substr(pos_, end - pos_), keyword);
    }
    bool nextIsObject() {
        return nextWordIs("object") || nextWordIs("inherited") || nextWordIs("inline");
    }

    Object parseObject() {
        enter();
        Object object;
        object.offset = static_cast<int64_t>(pos_);
        std::string_view keyword = word();
        if (sameWord(keyword, "inherited"))
            object.flags |= kInherited;
        else if (sameWord(keyword, "inline"))
            object.flags |= kInline;
        else if (!sameWord(keyword, "object"))
            fail("OBJECT, INHERITED or INLINE is expected");
        // Whether this word is the name or the class is known only after looking for ':'. In
        // "object Box1: Box" it is the name, in "object Box" the class.
        std::string first(word());
        if (accept(':')) {
            object.name = std::move(first);
            object.className = word();
        } else {
            object.className = std::move(first);
        }
        if (accept('[')) {
            object.flags |= kHasChildPosition;
            object.childPosition = parseInteger();
            expect(']');
        }
        while (!nextWordIs("end") && !nextIsObject()) object.properties.push_back(parseProperty());
        while (!nextWordIs("end")) object.children.push_back(parseObject());
        word();
        --depth_;
        return object;
    }

    Property parseProperty() {
        Property p;
        // The callers have just tested for END with nextWordIs, which skipped the blanks, so this
        // is the position of the path itself.
        p.offset = static_cast<int64_t>(pos_);
        if (peek() == '\0') fail("the text ends early");
        p.path = word();
        while (accept('.')) (p.path += '.') += word();
        expect('=');
        p.value = parseValue();
        return p;
    }

    Value parseValue() {
        char c = peek();
        // Taken after peek has skipped the blanks, and stored only once the branch has replaced v,
        // since that assignment would overwrite an earlier offset.
        int64_t at = static_cast<int64_t>(pos_);
        Value v;
        if (c == '-' || c == '$' || isDigit(c))
            v = parseNumber();
        else if (c == '\'' || c == '#')
            v = parseString();
        else if (c == '[')
            v = parseSet();
        else if (c == '(')
            v = parseList();
        else if (c == '<')
            v = parseCollection();
        else if (c == '{')
            v = parseBinary();
        else if (isIdentStart(c))
            v = parseIdentValue();
        else
            fail("a value is expected");
        v.offset = at;
        return v;
    }

    Value parseIdentValue() {
        // The dotted name is put together before the comparison, so "True.Part" stays an
        // identifier and does not become a Boolean followed by stray text.
        std::string name(word());
        while (accept('.')) (name += '.') += word();
        if (sameWord(name, "true")) return Value::boolean(true);
        if (sameWord(name, "false")) return Value::boolean(false);
        Value v;
        if (sameWord(name, "nil")) {
            v.type = ValueType::Nil;
        } else if (sameWord(name, "null")) {
            v.type = ValueType::Null;
        } else {
            v = Value::ident(std::move(name));
        }
        return v;
    }

    int64_t parseInteger() {
        Value v = parseNumber();
        if (!v.isInteger()) fail("an integer is expected");
        return v.integer;
    }

    // Expects pos_ on the '$'. The count of digits, leading zeros included, sets the width:
    // $FFFFFFFF has 8 digits and is sign-extended from 32 bits to -1, while $0FFFFFFFF has 9 and
    // gives 4294967295. More than 16 digits would not fit the 64-bit accumulator and are refused.
    Value parseHex(bool negative) {
        ++pos_;
        size_t start = pos_;
        uint64_t value = 0;
        while (pos_ < text_.size() && hexDigit(text_[pos_]) >= 0) {
            if (pos_ - start >= 16) fail("the hexadecimal number is too long");
            value = value << 4 | static_cast<uint64_t>(hexDigit(text_[pos_++]));
        }
        if (start == pos_) fail("hexadecimal digits are expected after '$'");
        int64_t signedValue =
            pos_ - start <= 8 ? int64_t{static_cast<int32_t>(value)} : static_cast<int64_t>(value);
        return Value::integerValue(negative ? -signedValue : signedValue);
    }

    Value parseNumber() {
        bool negative = accept('-');
        if (peek() == '$') return parseHex(negative);
        size_t start = pos_;
        bool isFloat = false;
        // This scan is loose and just finds where the number stops; from_chars checks the form
        // afterwards. "1.2.3" is collected whole and then refused because the conversion ends
        // before the second dot. A sign is taken only right after the exponent letter, as in 1e-5.
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (isDigit(c)) {
                ++pos_;
            } else if (c == '.' || c == 'e' || c == 'E') {
                isFloat = true;
                ++pos_;
                if (c != '.' && pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                    ++pos_;
            } else {
                break;
            }
        }
        std::string digits(text_.substr(start, pos_ - start));
        if (digits.empty() || !isDigit(digits.front())) fail("a number is expected");
        // The sign goes back in front before conversion, since -9223372036854775808 is in range
        // while its digits without the sign are not.
        if (negative) digits.insert(digits.begin(), '-');
        char suffix = pos_ < text_.size() ? text_[pos_] : '\0';
        // A suffix must follow the digits directly. It makes a float of a number without a
        // fraction too, so 12C is currency and does not reach parseDecimal.
        bool hasSuffix =
            std::string_view("SsCcDd").find(suffix) != std::string_view::npos && suffix != '\0';
        if (!isFloat && !hasSuffix) return parseDecimal(digits);
        double number = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc() || end != digits.data() + digits.size())
            fail("the number is malformed");
        if (!hasSuffix) return Value::extended(number);
        ++pos_;
        Value v;
        switch (suffix) {
            case 'S':
            case 's':
                return Value::single(static_cast<float>(number));
            case 'C':
            case 'c':
                // Currency is held in ten-thousandths, so 1.5C is stored as 15000. The limit keeps
                // the product at or below 9.2e18, inside the int64 range, before llround is
                // called.
                if (!(std::fabs(number) < 9.2e14)) fail("the currency value is out of range");
                v.type = ValueType::Currency;
                v.integer = std::llround(number * 10000.0);
                return v;
            default:
                v.type = ValueType::Date;
                v.number = number;
                return v;
        }
    }

    Value parseDecimal(const std::string& digits) {
        int64_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size())
            fail("the integer is out of range");
        return Value::integerValue(value);
    }

    // One run of quoted parts and character codes, written without blanks between them.
    void appendStringRun(std::u16string& out) {
        bool any = false;
        while (pos_ < text_.size()) {
            if (text_[pos_] == '\'') {
                out += decodeQuoted();
            } else if (text_[pos_] == '#') {
                out += parseCharCode();
            } else {
                // Stopping at a blank matters in lists, whose elements have no separator: ('a'
                // 'b') holds two strings, while ('a' + 'b') holds one.
                break;
            }
            any = true;
        }
        if (!any) fail("a string is expected");
    }

    // Expects pos_ on the opening quote. A doubled quote stands for one, so 'it''s' gives it's.
    // The bytes are collected first and decoded together, because a multi-byte character must not
    // be split. A string cannot run past the end of its line.
    std::u16string decodeQuoted() {
        std::string raw;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n') fail("the string is not closed");
            char c = text_[pos_++];
            if (c == '\'') {
                if (pos_ < text_.size() && text_[pos_] == '\'') {
                    raw += '\'';
                    ++pos_;
                    continue;
                }
                break;
            }
            raw += c;
        }
        return utf8_ ? utf8ToUtf16(raw) : decodeAnsi(raw);
    }

    // Expects pos_ on the '#' and gives one UTF-16 unit, so #65 and #$41 are both 'A' and a
    // character beyond 65535 takes two codes. Checking after each digit keeps the accumulator far
    // from overflow however many digits follow.
    char16_t parseCharCode() {
        ++pos_;
        bool hex = pos_ < text_.size() && text_[pos_] == '$';
        if (hex) ++pos_;
        size_t start = pos_;
        uint32_t code = 0;
        while (pos_ < text_.size() && (hex ? hexDigit(text_[pos_]) >= 0 : isDigit(text_[pos_]))) {
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(hexDigit(text_[pos_++]));
            if (code > 0xFFFF) fail("the character code is above 65535");
        }
        if (start == pos_) fail("a character code is expected after '#'");
        return static_cast<char16_t>(code);
    }

    Value parseString() {
        std::u16string text;
        skipBlanks();
        appendStringRun(text);
        while (accept('+')) {
            // appendStringRun does not skip blanks itself, so they are skipped after '+', which
            // lets a long string continue on the next line.
            skipBlanks();
            appendStringRun(text);
        }
        return Value::text(text);
    }

    Value parseSet() {
        expect('[');
        std::vector<std::string> names;
        if (!accept(']')) {
            // After a comma another name is required, so "[a, ]" fails, while "[]" is an empty
            // set.
            do names.emplace_back(word());
            while (accept(','));
            expect(']');
        }
        return Value::set(std::move(names));
    }

    Value parseList() {
        expect('(');
        enter();
        Value v;
        v.type = ValueType::List;
        // Elements simply follow one another until ')'. The test for the end of the text gives a
        // clearer message than the one parseValue would raise.
        while (!accept(')')) {
            if (peek() == '\0') fail("the list is not closed");
            v.list.push_back(parseValue());
        }
        --depth_;
        return v;
    }

    Value parseCollection() {
        expect('<');
        enter();
        std::vector<CollectionItem> items;
        while (!accept('>')) {
            if (!nextWordIs("item")) fail("ITEM or '>' is expected");
            word();
            CollectionItem item;
            // The order number is optional; without brackets item.order stays unset, which differs
            // from an explicit [0].
            if (accept('[')) {
                item.order = parseInteger();
                expect(']');
            }
            while (!nextWordIs("end")) item.properties.push_back(parseProperty());
            word();
            items.push_back(std::move(item));
        }
        --depth_;
        return Value::collection(std::move(items));
    }

    // Because peek skips blanks, digits may be spread over lines, even within a byte. high holds
    // the first digit of a pair, or -1 between pairs, so {0A F} ends with a digit pending and is
    // refused. At the end of the text peek gives '\0', which is no digit and raises the error.
    Value parseBinary() {
        expect('{');
        std::vector<uint8_t> payload;
        int high = -1;
        for (;;) {
            char c = peek();
            if (c == '}') break;
            int digit = hexDigit(c);
            if (digit < 0) fail("hexadecimal digits or '}' are expected");
            ++pos_;
            if (high < 0) {
                high = digit;
            } else {
                payload.push_back(static_cast<uint8_t>(high << 4 | digit));
                high = -1;
            }
        }
        if (high >= 0) fail("the number of hexadecimal digits is odd");
        ++pos_;
        return Value::binary(payload);
    }

    std::string_view text_;
    size_t pos_ = 0;
    int depth_ = 0;
    bool utf8_ = false;
};

std::string_view asText(std::span<const uint8_t> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace

// Tests the first whole word without building a parser or throwing, so it can be used on arbitrary
// bytes to tell the formats apart. "objects" does not match.
bool looksLikeTextForm(std::span<const uint8_t> data) {
    std::string_view text = asText(data);
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && isIdentChar(text[end])) ++end;
    std::string_view first = text.substr(start, end - start);
    return sameWord(first, "object") || sameWord(first, "inherited") || sameWord(first, "inline");
}

Result<Object> parseTextForm(std::span<const uint8_t> data) {
    return catchError([&] {
        // Checked before parsing so that foreign data gets its own error code; once the first word
        // fits, faults in the text are reported by the parser.
        if (!looksLikeTextForm(data))
            throw Error(ErrorCode::NotAComponentStream, 0,
                        "the text does not begin with OBJECT, INHERITED or INLINE");
        return TextParser(asText(data)).parseDocument();
    });
}

Result<std::vector<uint8_t>> convertTextToBinary(std::span<const uint8_t> data) {
    return catchError([&] { return writeComponent(parseTextForm(data).value()); });
}

}  // namespace qb::streaming
