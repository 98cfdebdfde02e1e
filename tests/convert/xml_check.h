#pragma once

#include <string>
#include <string_view>
#include <vector>

// A small well-formedness check of the markup the converter writes: every element that
// opens is closed in order, and no '<' or '&' stands outside markup and entities.
namespace qb::test {

// The first fault, or empty when the markup is well-formed.
inline std::string xmlFault(const std::string& text) {
    std::vector<std::string> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const size_t end = text.find(';', i);
            if (end == std::string::npos || end - i > 8) return "bare & at " + std::to_string(i);
            continue;
        }
        if (text[i] != '<') continue;
        const size_t end = text.find('>', i);
        if (end == std::string::npos) return "unclosed tag at " + std::to_string(i);
        std::string tag = text.substr(i + 1, end - i - 1);
        i = end;
        if (tag.starts_with("?") || tag.starts_with("!")) continue;
        if (tag.ends_with("/")) continue;
        const std::string name =
            tag.substr(tag.starts_with("/") ? 1 : 0,
                       tag.find_first_of(" \t\n") - (tag.starts_with("/") ? 1 : 0));
        if (tag.starts_with("/")) {
            if (open.empty() || open.back() != name)
                return "</" + name + "> closes " +
                       (open.empty() ? "nothing" : "<" + open.back() + ">");
            open.pop_back();
        } else {
            open.push_back(name);
        }
    }
    return open.empty() ? "" : "<" + open.back() + "> never closed";
}

// Where the first character stands that XML forbids (C0 controls but tab, line feed and
// carriage return; U+FFFE, U+FFFF; surrogates written as UTF-8), or npos.
inline size_t forbiddenCharacterAt(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return i;
        if (c == 0xED && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0xA0)
            return i;
        if (utf8.substr(i, 3) == "\xEF\xBF\xBE" || utf8.substr(i, 3) == "\xEF\xBF\xBF") return i;
    }
    return std::string_view::npos;
}

}  // namespace qb::test
