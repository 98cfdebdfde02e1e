#pragma once

#include <string>
#include <string_view>

// ASCII case folding, the same whatever the locale: file formats and the reader compare
// names this way, and other letters keep their case.
namespace qb {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

inline std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}
inline std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}
inline std::u16string asciiLower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = asciiLower(c);
    return out;
}

}  // namespace qb
