#pragma once

#include <optional>
#include <string>

namespace qb {

// What the reader document needs from a person. The window answers with dialogs,
// tests with scripted answers. Passwords are 8-bit text in the ANSI code page.
class ReaderPrompts {
public:
    virtual ~ReaderPrompts() = default;

    // The book's password, asked under `caption`; nullopt when the person cancels.
    virtual std::optional<std::string> askBookPassword(const std::string& caption) = 0;
    // A protected note's password; nullopt when the person cancels.
    virtual std::optional<std::string> askNotePassword() = 0;
    // A typed password did not match.
    virtual void tellWrongPassword() = 0;
};

}  // namespace qb
