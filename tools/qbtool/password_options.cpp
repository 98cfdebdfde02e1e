/*
 * Finds the book and note passwords on the command line, in a file or on standard input. Both
 * getters go through passwordOption, which keeps its answers for the life of the process, so the
 * order of the first calls decides which password gets which line of standard input.
 */
#include "password_options.h"

#include <fstream>
#include <iostream>
#include <map>

namespace qbtool {

namespace {

// Each option's password is read once: standard input cannot be read twice.
std::map<std::string, std::optional<std::string>>& readAlready() {
    static std::map<std::string, std::optional<std::string>> read;
    return read;
}

std::string firstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    // A file with Windows line ends leaves a carriage return after getline, which would otherwise
    // become part of the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string readPasswordFile(const std::string& path) {
    if (path == "-") return firstLine(std::cin);
    std::ifstream file(path);
    if (!file) throw UsageError("cannot read the password file " + path);
    return firstLine(file);
}

std::optional<std::string> passwordOption(const Args& args, const std::string& option) {
    // The key is the option name alone, so the first answer holds even if a later call passes
    // other Args. "Not given" is remembered too, as an empty optional.
    auto [at, first] = readAlready().try_emplace(option);
    if (!first) return at->second;
    // The file form wins when both forms are given.
    if (auto file = args.option(option + "-file"))
        at->second = readPasswordFile(*file);
    else
        at->second = args.option(option);
    return at->second;
}

}  // namespace

const char* const kPasswordHelp =
    "PASSWORDS: [--password TEXT | --password-file FILE] "
    "[--note-password TEXT | --note-password-file FILE]\n"
    "  a FILE holds the password on its first line; FILE - is standard input, whose next\n"
    "  line is the note password when the book password comes from it too\n";

std::vector<std::string> bookOptions(std::vector<std::string> more) {
    // Args reads a word as a value only after an option in this list; one left out would turn into
    // a flag.
    more.insert(more.end(),
                {"--password", "--password-file", "--note-password", "--note-password-file"});
    return more;
}

std::optional<std::string> bookPassword(const Args& args) {
    return passwordOption(args, "--password");
}

std::optional<std::string> notePassword(const Args& args) {
    return passwordOption(args, "--note-password");
}

}  // namespace qbtool
