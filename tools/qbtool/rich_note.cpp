#include "rich_note.h"

#include <iostream>
#include <string>

#include "book_access.h"
#include "richtext/note_content.h"

namespace qbtool {

std::optional<qb::rich::RichPage> loadRichNote(const Args& args, int zoomPercent, int& exitCode) {
    if (args.positional().size() < 2) {
        std::cerr << "qbtool: BOOK and NOTEID are needed\n";
        exitCode = kUsage;
        return std::nullopt;
    }
    auto book = openBook(args, exitCode);
    if (!book) return std::nullopt;
    int32_t id = 0;
    try {
        id = std::stoi(args.positional()[1]);
    } catch (const std::exception&) {
        std::cerr << "qbtool: NOTEID must be a number\n";
        exitCode = kUsage;
        return std::nullopt;
    }
    const qb::NoteNode* node = book->notes.FindNoteById(id);
    if (!node || node->record.Kind != qb::nkRichText) {
        std::cerr << "qbtool: no rich-text note with id " << id << "\n";
        exitCode = kUsage;
        return std::nullopt;
    }
    return qb::rich::loadPage(node->record.ContentFormat, node->record.ContentStream, zoomPercent);
}

void printDiagnostics(const qb::rich::RichPage& page) {
    for (const auto& d : page.diagnostics)
        std::cerr << "diagnostic at " << d.offset << ": " << d.message << "\n";
}

}  // namespace qbtool
