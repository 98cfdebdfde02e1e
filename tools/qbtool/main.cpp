// qbtool: dumps every layer of a book as stable text or JSON, and writes sample books.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

#include "core/program_name.h"
#include "password_options.h"
#include "verb.h"

namespace qbtool {

namespace {
// The map is built on the first call, so registerVerb works even before main starts, whatever
// order the globals of other files are initialised in. Being sorted by name, it also keeps the
// usage text in a stable order.
std::map<std::string, Verb>& verbs() {
    static std::map<std::string, Verb> all;
    return all;
}

void printUsage(std::ostream& out) {
    out << "usage:\n";
    for (const auto& [name, verb] : verbs()) out << "  qbtool " << verb.usage << "\n";
    out << "  qbtool --help | --version\n"
        << kPasswordHelp
        << "exit codes: 0 done, 1 usage, 2 not a book, 3 damaged book, "
           "4 book or note password missing or wrong, 5 refused or nothing to do\n";
}

// A mistyped command line: the usage goes where errors go.
int usage() {
    printUsage(std::cerr);
    return kUsage;
}
}  // namespace

bool registerVerb(Verb verb) {
    // A second verb under a name already taken is dropped, as emplace keeps the first. The result
    // is constant, so that a registration can initialise a variable.
    verbs().emplace(verb.name, std::move(verb));
    return true;
}

Args::Args(std::vector<std::string> words, const std::vector<std::string>& valueOptions) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool takesValue =
            std::find(valueOptions.begin(), valueOptions.end(), w) != valueOptions.end();
        // A value option takes the next word whatever it looks like: with --password declared,
        // "--password --json" yields the password "--json" and no flag. As the last word it has
        // nothing to take and becomes a flag.
        if (takesValue && i + 1 < words.size())
            options_.emplace_back(w, words[++i]);
        else if (w.size() > 2 && w.rfind("--", 0) == 0)
            flags_.push_back(w);
        else
            positional_.push_back(w);
    }
}

bool Args::flag(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::optional<std::string> Args::option(const std::string& name) const {
    // When an option is repeated, its first value wins.
    for (const auto& [key, value] : options_)
        if (key == name) return value;
    return std::nullopt;
}

}  // namespace qbtool

int main(int argc, char** argv) {
    using namespace qbtool;
    if (argc < 2) return usage();
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printUsage(std::cout);
        return 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::cout << "qbtool (" << qb::kProgramName << ") " << qb::kProgramVersion << "\n";
        return 0;
    }
    auto it = verbs().find(argv[1]);
    if (it == verbs().end()) {
        std::cerr << "qbtool: unknown verb '" << argv[1] << "'\n";
        return usage();
    }
    // Skips the program name and the verb, so positional word 0 is the first one after the verb.
    Args args(std::vector<std::string>(argv + 2, argv + argc), it->second.valueOptions);
    try {
        return it->second.run(args);
    } catch (const UsageError& e) {
        std::cerr << "qbtool: " << e.what() << "\n";
        return kUsage;
    } catch (const std::exception& e) {
        std::cerr << "qbtool: " << e.what() << "\n";
        return kDamaged;
    }
}
