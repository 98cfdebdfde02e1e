/*
 * Checks a typed password by scrambling it and comparing the result with the stored form.
 * NotePasswordGate remembers the stored form last accepted and asks only when a note's own is
 * neither empty nor equal to it.
 */
#include "book/password.h"

#include <cstdint>

#include "book/note_tree.h"

namespace qb {

namespace {
// Fixed for every book this reader opens; books scrambled with other values do not open.
constexpr uint16_t kStartKey = 0x4B51;
constexpr uint16_t kMultiplier = 0x3A6D;
constexpr uint16_t kAddend = 0x1F3B;
}  // namespace

std::string ScramblePassword(std::string_view text) {
    uint16_t key = kStartKey;
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only the key's high byte is mixed in: 'A' (0x41) under the start key 0x4B51 gives 0x41 ^
        // 0x4B = 0x0A.
        auto scrambled = static_cast<uint8_t>(static_cast<uint8_t>(c) ^ (key >> 8));
        out.push_back(static_cast<char>(scrambled));
        // The next key depends on the scrambled byte, so each output byte depends on those before
        // it; the cast keeps the low 16 bits.
        key = static_cast<uint16_t>((key + scrambled) * kMultiplier + kAddend);
    }
    return out;
}

bool PasswordMatches(std::string_view typed, std::string_view stored) {
    return ScramblePassword(typed) == stored;
}

bool NotePasswordGate::isOpen(const NoteNode& node) const {
    const std::string& stored = node.record.rare().Password;
    return stored.empty() || stored == RememberedPassword;
}

bool NotePasswordGate::CheckNotePassword(const NoteNode* node, bool loading,
                                         const AskPasswordFn& ask,
                                         const std::function<void()>& onWrong) {
    // While loading the answer is false even for a note without a password, and nobody is asked.
    if (loading || !node) return false;
    if (isOpen(*node)) return true;
    std::optional<std::string> typed = ask();
    if (!typed) return false;
    if (!PasswordMatches(*typed, node->record.rare().Password)) {
        if (onWrong) onWrong();
        return false;
    }
    // Only a match replaces the remembered value; a cancelled or wrong answer keeps the earlier
    // one.
    RememberedPassword = node->record.rare().Password;
    return true;
}

}  // namespace qb
