#pragma once

#include <ostream>
#include <string>

#include "core/diagnostic.h"
#include "json_writer.h"
#include "verb.h"

namespace qbtool {

// The one problem channel of qbtool: what the cores tolerated while a verb loaded a book
// and its notes. Every verb that loads one prints them on standard error, writes them
// into its JSON output and, with --strict, exits with the damage code when there is any.
class Problems {
public:
    Problems() = default;
    explicit Problems(const qb::Diagnostics& list) { add(list); }

    void add(qb::Diagnostic diagnostic) { list_.push_back(std::move(diagnostic)); }
    void add(const qb::Diagnostics& list);
    // The diagnostics of one note's reader, which may keep its own record of them (a
    // message and an offset, and a code where it has one).
    template <typename List>
    void addOfNote(const List& list, int32_t noteId) {
        for (const auto& d : list) {
            qb::Diagnostic copy{qb::ErrorCode::Inconsistent, d.message, d.offset, noteId};
            if constexpr (requires { d.code; }) copy.code = d.code;
            add(std::move(copy));
        }
    }

    bool empty() const { return list_.empty(); }
    const qb::Diagnostics& list() const { return list_; }

    // "qbtool: warning: <message> (note <id>, at byte <N>)", one line each.
    void print(std::ostream& out) const;
    // An array of {code, message, offset, note}; offset and note are null when none applies.
    void writeJson(JsonWriter& json) const;
    // Prints them on standard error and gives the verb's exit code: `done`, or the damage
    // code under --strict when there is any.
    int report(const Args& args, int done = kDone) const;

private:
    qb::Diagnostics list_;
};

// "<message> (note <id>, at byte <N>)", the parts in brackets only where they apply.
std::string describe(const qb::Diagnostic& diagnostic);

}  // namespace qbtool
