/*
 * Sends both password questions through one helper, which turns a dialog that was not accepted
 * into nullopt, so that an empty password stays distinct from no answer.
 */
#include "reader/dialog_prompts.h"

#include "core/program_name.h"
#include "reader/input_password_dialog.h"
#include "reader/message_box.h"

namespace qb {
namespace {

std::optional<std::string> askPassword(const QString& caption) {
    AskedPassword typed = AskPassword(caption, "Enter the password:", true);
    if (!typed.accepted) return std::nullopt;
    return typed.text;
}

}  // namespace

std::optional<std::string> DialogPrompts::askBookPassword(const std::string& caption) {
    // fromStdString() reads the caption as UTF-8.
    return askPassword(QString::fromStdString(caption));
}

std::optional<std::string> DialogPrompts::askNotePassword() {
    return askPassword(QString(kProgramName) + " - Password");
}

void DialogPrompts::tellWrongPassword() {
    ShowMessageBox(mkError, kWrongPasswordMessage);
}

}  // namespace qb
