#pragma once

#include <string>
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

}  // namespace qb::test
