#pragma once

#include <optional>
#include <string>
#include <vector>

// qbtool is a set of verbs; each lives in a file of its own and registers itself
// with QBTOOL_VERB, so adding one touches nothing else.
namespace qbtool {

// The command line after the verb: positional words and --options.
class Args {
public:
    Args(std::vector<std::string> words, const std::vector<std::string>& valueOptions);

    bool flag(const std::string& name) const;
    std::optional<std::string> option(const std::string& name) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::vector<std::string> positional_;
    std::vector<std::string> flags_;
    std::vector<std::pair<std::string, std::string>> options_;
};

// Exit codes every verb uses.
enum ExitCode { kDone = 0, kUsage = 1, kNotABook = 2, kDamaged = 3, kPassword = 4, kNoCopying = 5 };

struct Verb {
    const char* name;
    const char* usage;  // shown by --help, after "qbtool "
    // Options that take a value (e.g. "--password"); others are flags.
    std::vector<std::string> valueOptions;
    int (*run)(const Args& args);
};

bool registerVerb(Verb verb);

}  // namespace qbtool

#define QBTOOL_CONCAT_INNER(a, b) a##b
#define QBTOOL_CONCAT(a, b) QBTOOL_CONCAT_INNER(a, b)
#define QBTOOL_VERB(...)                                              \
    static const bool QBTOOL_CONCAT(qbtoolVerbRegistered, __LINE__) = \
        ::qbtool::registerVerb({__VA_ARGS__})
