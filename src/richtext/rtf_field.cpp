/*
 * Finds where a HYPERLINK field leads: fieldArguments splits the instruction at spaces and quotes,
 * and fieldLinkTarget picks address and anchor from the pieces.
 */
#include "richtext/rtf_field.h"

#include <vector>

#include "core/ascii.h"

namespace qb::rich {

namespace {

std::vector<std::string> fieldArguments(std::string_view text) {
    std::vector<std::string> args;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Only \" is an escape here; other backslashes stay in the argument.
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') ++i;
                arg.push_back(text[i]);
            }
            // Steps over the closing quote; after an unclosed one i passes the end, which the loop
            // condition allows.
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ') arg.push_back(text[i++]);
        }
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace

// HYPERLINK "url" [\l "anchor"] [\o "tip"] [\t "frame"]
std::optional<std::string> fieldLinkTarget(std::string_view instruction) {
    std::vector<std::string> args = fieldArguments(instruction);
    if (args.empty() || asciiUpper(args[0]) != "HYPERLINK") return std::nullopt;
    std::string address, anchor;
    // Each known switch takes the argument after it, so a tip or frame is not mistaken for the
    // address: "a.htm" \l "top" gives a.htm#top.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "\\l" && i + 1 < args.size())
            anchor = args[++i];
        else if ((args[i] == "\\o" || args[i] == "\\t") && i + 1 < args.size())
            ++i;
        else if (!args[i].starts_with("\\") && address.empty())
            address = args[i];
    }
    return anchor.empty() ? address : address + "#" + anchor;
}

}  // namespace qb::rich
