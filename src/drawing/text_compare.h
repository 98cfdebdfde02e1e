#pragma once

#include <string>
#include <string_view>

namespace qb::drawing {

// Names in drawings (block names, point names, identifiers) compare without regard to
// case in the ASCII letters only, as the format's own look-ups do.
inline char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

template <typename CharA, typename CharB>
bool sameTextAscii(std::basic_string_view<CharA> a, std::basic_string_view<CharB> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(static_cast<char16_t>(a[i])) != foldAscii(static_cast<char16_t>(b[i])))
            return false;
    return true;
}
inline bool sameTextAscii(std::string_view a, std::string_view b) {
    return sameTextAscii<char, char>(a, b);
}
inline bool sameTextAscii(std::u16string_view a, std::u16string_view b) {
    return sameTextAscii<char16_t, char16_t>(a, b);
}

std::u16string foldedAscii(std::u16string_view text);

}  // namespace qb::drawing
