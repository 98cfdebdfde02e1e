#include "convert/markup.h"

#include <cstdio>

#include "core/code_page.h"

namespace qb::convert {
namespace {

// Characters XML documents may not hold at all: C0 controls other than tab, line feed and
// carriage return, and U+FFFE and U+FFFF. Lone surrogates are the third kind; they have no
// UTF-8 form and become U+FFFD on the way there.
bool forbiddenInXml(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string hexByte(unsigned char c) {
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02X", c);
    return buffer;
}

}  // namespace

std::string escaped(std::string_view utf8) {
    // Decoded first, so that malformed bytes become U+FFFD and the result is UTF-8 an XML
    // reader takes.
    return escaped(utf8ToUtf16(utf8));
}

std::string escaped(std::u16string_view text) {
    std::u16string allowed;
    allowed.reserve(text.size());
    for (char16_t c : text)
        if (!forbiddenInXml(c)) allowed += c;
    const std::string utf8 = utf16ToUtf8(allowed);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string anchorId(std::string_view name) {
    std::string id = "cp-";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_')
            id += c;
        else
            id += "." + hexByte(byte);
    }
    return id;
}

std::string percentEncoded(std::string_view address) {
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    std::string out;
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || kAllowed.find(c) != std::string_view::npos;
        const bool escape = c == '%' && i + 2 < address.size() && isHexDigit(address[i + 1]) &&
                            isHexDigit(address[i + 2]);
        if (plain || escape)
            out += c;
        else
            out += "%" + hexByte(byte);
    }
    return out;
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (byte < 0x20 || c == '<' || c == '>' || c == '&')
            out += "\\u00" + hexByte(byte);
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace qb::convert
