#pragma once

#include "document/reader_prompts.h"

namespace qb {

// The reader document's questions answered with the reader's dialogs: the password
// dialog and the error box.
class DialogPrompts : public ReaderPrompts {
public:
    std::optional<std::string> askBookPassword(const std::string& caption) override;
    std::optional<std::string> askNotePassword() override;
    void tellWrongPassword() override;
};

// What the reader says when a typed password does not match.
inline constexpr const char* kWrongPasswordMessage = "The password you entered was incorrect.";

}  // namespace qb
