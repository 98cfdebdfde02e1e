// qbtool cat [--unpacked] BOOK NOTEID: a note's content bytes to standard output.
#include <cstdio>
#include <iostream>
#include <string>

#include "book/packed_stream.h"
#include "book_access.h"
#include "content_gate.h"
#include "password_options.h"
#include "problems.h"

namespace qbtool {
namespace {

int run(const Args& args) {
    if (args.positional().size() != 2) {
        std::cerr << "qbtool: cat needs BOOK and NOTEID\n";
        return kUsage;
    }
    int code = kDone;
    auto book = openBook(args, code);
    if (!book) return code;
    const qb::NoteNode* node = findNoteArgument(*book, args);
    if (!node) return kUsage;
    // Zero means the gate lets the note through; another value is the exit code to end with.
    if (int refused = passGate(*book, node, args, Output::Text)) return refused;
    Problems problems(book->diagnostics);
    qb::UnpackedContent unpacked;
    // bytes is only a view, so content and unpacked are declared at this level to outlive it until
    // fwrite.
    const qb::SharedBytes content = node->record.ContentStream.load();
    std::span<const uint8_t> bytes = content;
    if (args.flag("--unpacked")) {
        unpacked = qb::UnpackContent(bytes);
        // Unpacking faults are filed under the note's identifier and join the book's own
        // diagnostics in the final report.
        problems.addOfNote(unpacked.diagnostics, node->record.NoteId);
        bytes = unpacked.bytes;
    }
    // Written by length, so zero bytes within the content come through.
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return problems.report(args);
}

QBTOOL_VERB("cat", "cat [--unpacked] [--strict] [PASSWORDS] BOOK NOTEID", bookOptions(), run);

}  // namespace
}  // namespace qbtool
