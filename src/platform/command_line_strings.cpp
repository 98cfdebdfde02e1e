/*
 * Cuts a command line into arguments by scanning from the start on each call, with `pos` carrying
 * the place from one nextParam to the next.
 */
#include "platform/command_line_strings.h"

namespace qb {
namespace {

// Reads the argument that starts at or after `pos`; moves `pos` behind it.
std::string nextParam(std::string_view s, size_t& pos) {
    for (;;) {
        while (pos < s.size() && static_cast<unsigned char>(s[pos]) <= ' ') ++pos;
        if (pos + 1 < s.size() && s[pos] == '"' && s[pos + 1] == '"') {
            pos += 2;
            continue;
        }
        break;
    }
    std::string param;
    bool quoted = false;
    // A quote only switches the mode, so a" "b is one argument, a b; without a closing quote the
    // argument runs to the end of the string.
    while (pos < s.size() && (quoted || static_cast<unsigned char>(s[pos]) > ' ')) {
        if (s[pos] == '"')
            quoted = !quoted;
        else
            param += s[pos];
        ++pos;
    }
    return param;
}

}  // namespace

std::string GetParamFromString(std::string_view commandLine, int n) {
    if (n <= 0) return {};
    size_t pos = 0;
    for (int i = 0;; ++i) {
        std::string param = nextParam(commandLine, pos);
        if (param.empty() || i == n) return param;
    }
}

int GetParamCountFromString(std::string_view commandLine) {
    size_t pos = 0;
    int count = 0;
    while (!nextParam(commandLine, pos).empty()) ++count;
    return count;
}

}  // namespace qb
