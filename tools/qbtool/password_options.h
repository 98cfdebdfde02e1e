#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "verb.h"

namespace qbtool {

// A command line qbtool cannot act on; main prints it and exits with kUsage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value options of every verb that opens a book, `more` added: the book password and
// the note password, each as TEXT or, kept out of the process list, in a FILE.
std::vector<std::string> bookOptions(std::vector<std::string> more = {});

// How --help explains the password options.
extern const char* const kPasswordHelp;

// The book password: --password TEXT, or the first line of --password-file FILE, where
// FILE "-" is standard input. Nothing when neither is given. Throws UsageError when the
// file cannot be read.
std::optional<std::string> bookPassword(const Args& args);

// The note password, from --note-password or --note-password-file as bookPassword reads
// them. When both passwords come from standard input, the book password is its first line
// and the note password the next.
std::optional<std::string> notePassword(const Args& args);

}  // namespace qbtool
