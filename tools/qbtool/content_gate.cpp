/*
 * Decides whether note content may leave the book, from the book's copy permission and the note
 * password on the command line. passGate answers for one note with an exit code, while openNotes
 * tries the same password on a whole book and returns a gate that remembers what opened. Both name
 * a note they leave out on standard error.
 */
#include "content_gate.h"

#include <iostream>

#include "core/code_page.h"
#include "password_options.h"

namespace qbtool {

namespace {

bool opens(const std::optional<std::string>& password, const qb::NoteNode& node) {
    return password && qb::PasswordMatches(*password, node.record.rare().Password);
}

void sayLeftOut(const qb::NoteNode& node) {
    std::cerr << "qbtool: warning: note " << node.record.NoteId << " ("
              << qb::utf16ToUtf8(node.record.Name)
              << ") left out: protected by a password; --note-password opens it\n";
}

}  // namespace

int passGate(const qb::Book& book, const qb::NoteNode* node, const Args& args, Output output) {
    if (output == Output::Text && !book.properties.allowCopy()) {
        std::cerr << "qbtool: " << args.positional().front()
                  << ": the book does not allow copying its text, so nothing is put out\n";
        return kRefused;
    }
    // The order matters: notePassword, which may consume a line of standard input, is reached only
    // for a protected note.
    if (!node || !node->record.hasPassword() || opens(notePassword(args), *node)) return kDone;
    sayLeftOut(*node);
    return kPassword;
}

qb::NotePasswordGate openNotes(const qb::Book& book, const Args& args) {
    qb::NotePasswordGate gate;
    const std::optional<std::string> password = notePassword(args);
    book.notes.forEach([&](const qb::NoteNode& node) {
        if (gate.isOpen(node)) return;
        // The gate remembers the password it accepts, as the window's does.
        if (!gate.CheckNotePassword(&node, false, [&] { return password; }, {})) sayLeftOut(node);
    });
    return gate;
}

}  // namespace qbtool
