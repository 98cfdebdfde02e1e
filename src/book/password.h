#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

class NoteNode;

// Stored passwords are the typed 8-bit text passed through this reversible
// scrambler; the reader never unscrambles, it scrambles what is typed and compares.
std::string ScramblePassword(std::string_view text);

// True when `typed` (8-bit text) scrambles to exactly `stored`.
bool PasswordMatches(std::string_view typed, std::string_view stored);

// Asks a person for a password; nullopt when they cancel. The text is 8-bit, in the
// system's ANSI code page.
using AskPasswordFn = std::function<std::optional<std::string>()>;

// Decides whether a protected note may be shown, remembering the last accepted
// note password so that notes sharing it open without asking again.
class NotePasswordGate {
public:
    // `onWrong` is told when a typed password did not match (the window says so).
    bool CheckNotePassword(const NoteNode* node, bool loading, const AskPasswordFn& ask,
                           const std::function<void()>& onWrong);
    // True when showing the note needs no question (no password, or the remembered one).
    bool isOpen(const NoteNode& node) const;

    void forget() { RememberedPassword.clear(); }
    const std::string& remembered() const { return RememberedPassword; }

private:
    std::string RememberedPassword;
};

}  // namespace qb
