#pragma once

#include <string>
#include <string_view>

namespace qb {

// 8-bit texts in books are in the ANSI code page of the Windows system that wrote
// them; this one setting stands for it (default 1252, Western European).
int systemAnsiCodePage();
void setSystemAnsiCodePage(int codePage);

// Windows code page of a font character set (RTF \fcharset, rich-text styles);
// 0 (ANSI) and 1 (default) give the system ANSI code page, 2 (symbol) gives 0.
int codePageOfCharset(int charset);

// Decodes 8-bit text in a Windows code page; bytes that do not map become U+FFFD.
// Code page 0 maps each byte to the code point of the same value (symbol fonts).
std::u16string decodeCodePage(std::string_view bytes, int codePage);
// Encodes into a Windows code page; characters it lacks become '?'.
std::string encodeCodePage(std::u16string_view text, int codePage);

std::string utf16ToUtf8(std::u16string_view text);
// Malformed UTF-8 sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

// Shorthands for the system ANSI code page.
inline std::u16string decodeAnsi(std::string_view bytes) {
    return decodeCodePage(bytes, systemAnsiCodePage());
}
inline std::string encodeAnsi(std::u16string_view text) {
    return encodeCodePage(text, systemAnsiCodePage());
}
inline std::string ansiToUtf8(std::string_view bytes) {
    return utf16ToUtf8(decodeAnsi(bytes));
}

}  // namespace qb
