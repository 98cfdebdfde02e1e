#include "search/ansi_case.h"

#include <locale.h>
#include <wctype.h>

#include <map>
#include <memory>
#include <mutex>

#include "core/code_page.h"

namespace qb::search {

namespace {

// Case rules come from the C.UTF-8 locale, whatever locale the process runs in; without
// it only ASCII letters change.
char16_t upperChar(char16_t c) {
    static const locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    if (!utf8Locale) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    wint_t upper = towupper_l(c, utf8Locale);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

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
    for (auto& c : text) c = upperChar(c);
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
        char16_t upper = upperChar(decoded[0]);
        if (upper == decoded[0]) continue;
        std::string encoded = encodeCodePage(std::u16string(1, upper), codePage);
        if (encoded.size() == 1 && encoded[0] != '?')
            upperByte_[b] = static_cast<uint8_t>(encoded[0]);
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

std::u16string upperViaCodePage(std::u16string_view text, int codePage) {
    const AnsiCase& ansiCase = AnsiCase::forCodePage(codePage);
    return decodeCodePage(ansiCase.upper(encodeCodePage(text, codePage)), codePage);
}

}  // namespace qb::search
