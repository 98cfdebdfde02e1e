#include "search/ansi_case.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "core/code_page.h"

namespace qb::search {

// Case rules come from the C.UTF-8 locale, whatever locale the process runs in; without
// it only ASCII letters change.
char16_t upperCharacter(char16_t c) {
    static const locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    if (!utf8Locale) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    wint_t upper = towupper_l(c, utf8Locale);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

namespace {

bool isMultiByteCodePage(int codePage) {
    switch (codePage) {
        case 932:
        case 936:
        case 949:
        case 950:
        case 1361:
        case 54936:
        case 65001:
            return true;
        default:
            return false;
    }
}

std::u16string upperChars(std::u16string text) {
    for (auto& c : text) c = upperCharacter(c);
    return text;
}

}  // namespace

const AnsiCase& AnsiCase::forCodePage(int codePage) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<AnsiCase>> cases;
    std::lock_guard lock(mutex);
    auto& entry = cases[codePage];
    if (!entry) entry = std::make_unique<AnsiCase>(codePage);
    return *entry;
}

AnsiCase::AnsiCase(int codePage)
    : codePage_(codePage), singleByte_(!isMultiByteCodePage(codePage)) {
    for (size_t b = 0; b < upperByte_.size(); ++b) {
        upperByte_[b] = static_cast<uint8_t>(b);
        if (!singleByte_) continue;
        std::u16string decoded = decodeCodePage(std::string(1, static_cast<char>(b)), codePage);
        if (decoded.size() != 1 || decoded[0] == u'\uFFFD') continue;
        char16_t upper = upperCharacter(decoded[0]);
        if (upper == decoded[0]) continue;
        std::string encoded = encodeCodePage(std::u16string(1, upper), codePage);
        if (encoded.size() == 1 && encoded[0] != '?')
            upperByte_[b] = static_cast<uint8_t>(encoded[0]);
    }
    // Hebrew and Vietnamese decoders join a letter and the marks after it into one
    // character, so their characters cannot be upper-cased one at a time.
    if (!singleByte_ || codePage == 1255 || codePage == 1258) return;
    upperHeld_.assign(0x10000, kNotHeld);
    for (size_t b = 0; b < upperByte_.size(); ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string decoded = decodeCodePage(byte, codePage);
        // Only characters that come back to their own byte: the encoder picks the byte.
        if (decoded.size() != 1 || decoded[0] == kNotHeld ||
            encodeCodePage(decoded, codePage) != byte)
            continue;
        const std::u16string upper =
            decodeCodePage(std::string(1, static_cast<char>(upperByte_[b])), codePage);
        if (upper.size() == 1) upperHeld_[decoded[0]] = upper[0];
    }
}

std::string AnsiCase::upper(std::string_view text) const {
    std::string result;
    upperInto(text, result);
    return result;
}

void AnsiCase::upperInto(std::string_view text, std::string& out) const {
    if (!singleByte_) {
        out = encodeCodePage(upperChars(decodeCodePage(text, codePage_)), codePage_);
        return;
    }
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(upperByte_[static_cast<uint8_t>(text[i])]);
}

AnsiCase::Start AnsiCase::upperStartOf(std::string_view text, std::string_view upperStart) const {
    if (!singleByte_) {
        const std::string upperText = upper(text);
        if (!upperText.starts_with(upperStart)) return Start::No;
        return upperText.size() == upperStart.size() ? Start::AsWhole : Start::AsPart;
    }
    if (text.size() < upperStart.size()) return Start::No;
    for (size_t i = 0; i < upperStart.size(); ++i)
        if (upperByte_[static_cast<uint8_t>(text[i])] != static_cast<uint8_t>(upperStart[i]))
            return Start::No;
    return text.size() == upperStart.size() ? Start::AsWhole : Start::AsPart;
}

int AnsiCase::compareIgnoringCase(std::string_view a, std::string_view b) const {
    if (!singleByte_) return upper(a).compare(upper(b));
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = upperByte_[static_cast<uint8_t>(a[i])];
        int cb = upperByte_[static_cast<uint8_t>(b[i])];
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::u16string AnsiCase::upperViaBytes(std::u16string_view text) const {
    return decodeCodePage(upper(encodeCodePage(text, codePage_)), codePage_);
}

std::u16string AnsiCase::upperText(std::u16string_view text) const {
    std::u16string out;
    upperTextInto(text, out);
    return out;
}

void AnsiCase::upperTextInto(std::u16string_view text, std::u16string& out) const {
    if (upperHeld_.empty()) {
        // ASCII stays ASCII in every code page, and its capitals are its own.
        if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; })) {
            out = upperViaBytes(text);
            return;
        }
        out.assign(text);
        for (char16_t& c : out)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
        return;
    }
    // Most texts hold only characters of the code page: those fill the result in place.
    out.resize(text.size());
    const char16_t* const held = upperHeld_.data();
    char16_t* const to = out.data();
    size_t i = 0;
    for (; i < text.size() && held[text[i]] != kNotHeld; ++i) to[i] = held[text[i]];
    out.resize(i);
    while (i < text.size()) {
        if (const char16_t upper = upperHeld_[text[i]]; upper != kNotHeld) {
            out += upper;
            ++i;
            continue;
        }
        // Characters the code page lacks go through the bytes together, so that a
        // surrogate pair stays one character.
        size_t end = i + 1;
        while (end < text.size() && upperHeld_[text[end]] == kNotHeld) ++end;
        out += upperViaBytes(text.substr(i, end - i));
        i = end;
    }
}

std::vector<char16_t> AnsiCase::capitalsByCharacter() const {
    if (!upperHeld_.empty()) return upperHeld_;
    // Without characters that stand alone, a text holding any but ASCII goes through the
    // bytes whole.
    std::vector<char16_t> capitals(0x10000, kThroughBytes);
    for (char16_t c = 0; c < 0x80; ++c)
        capitals[c] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
    return capitals;
}

std::u16string upperViaCodePage(std::u16string_view text, int codePage) {
    return AnsiCase::forCodePage(codePage).upperText(text);
}

}  // namespace qb::search
