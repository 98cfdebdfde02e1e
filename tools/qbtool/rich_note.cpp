/*
 * Goes from the command line to a page in a fixed order: open the book, find the note, check its
 * kind, pass the gate, and only then read the content. A failing step sets the exit code and
 * yields no page. The book closes on return, so callers keep just the page and the collected
 * problems.
 */
#include "rich_note.h"

#include <iostream>
#include <string>

#include "book_access.h"
#include "content_gate.h"
#include "notes/rich_text_note.h"

namespace qbtool {

std::optional<qb::rich::RichPage> loadRichNote(const Args& args, int& exitCode,
                                               Problems& problems) {
    if (args.positional().size() < 2) {
        std::cerr << "qbtool: BOOK and NOTEID are needed\n";
        exitCode = kUsage;
        return std::nullopt;
    }
    auto book = openBook(args, exitCode);
    if (!book) return std::nullopt;
    problems.add(book->diagnostics);
    const qb::NoteNode* node = findNoteArgument(*book, args);
    if (!node || node->record.Kind != qb::nkRichText) {
        if (node)
            std::cerr << "qbtool: note " << node->record.NoteId << " is not a rich-text note\n";
        exitCode = kUsage;
        return std::nullopt;
    }
    exitCode = passGate(*book, node, args, Output::Text);
    if (exitCode != kDone) return std::nullopt;
    qb::notes::NoteRead<qb::rich::RichPage> read = qb::notes::readRichTextNote(*book, node->record);
    problems.add(read.all());
    return std::move(read.model);
}

}  // namespace qbtool
