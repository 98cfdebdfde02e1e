/*
 * Takes a verb from its command line to an open book and, if asked, to a note in it or the whole
 * printed result. openBook reports failure twice, by an empty optional and by the exit code it
 * sets through the reference. printBook builds on it and lets the book's diagnostics settle the
 * final code, while findNoteArgument needs a book that is already open.
 */
#include "book_access.h"

#include <iostream>

#include "book/book_loader.h"
#include "password_options.h"

namespace qbtool {

static int exitCodeFor(qb::ErrorCode code) {
    switch (code) {
        case qb::ErrorCode::NotABook:
            return kNotABook;
        case qb::ErrorCode::NeedsPassword:
        case qb::ErrorCode::WrongPassword:
            return kPassword;
        default:
            return kDamaged;
    }
}

std::optional<qb::Book> openBook(const Args& args, int& exitCode, const qb::AskPasswordFn& ask) {
    if (args.positional().empty()) {
        exitCode = kUsage;
        std::cerr << "qbtool: name a book file\n";
        return std::nullopt;
    }
    const std::string& path = args.positional().front();
    qb::LoadOptions options;
    options.password = bookPassword(args);
    auto result = qb::LoadBookFile(path, options);
    // A password from the options rules out the prompt, even a wrong one. If ask answers nothing,
    // the first result stands and the exit code becomes kPassword.
    if (!result && result.error().code() == qb::ErrorCode::NeedsPassword && !options.password &&
        ask) {
        options.password = ask();
        if (options.password) result = qb::LoadBookFile(path, options);
    }
    if (!result) {
        exitCode = exitCodeFor(result.error().code());
        std::cerr << "qbtool: " << path << ": " << result.error().what() << "\n";
        return std::nullopt;
    }
    exitCode = kDone;
    return std::move(result).value();
}

const qb::NoteNode* findNoteArgument(const qb::Book& book, const Args& args) {
    int32_t id = 0;
    try {
        // A missing second word makes at() throw and a word like "abc" makes stoi throw, so both
        // end in the same message.
        id = std::stoi(args.positional().at(1));
    } catch (const std::exception&) {
        std::cerr << "qbtool: NOTEID must be a number\n";
        return nullptr;
    }
    const qb::NoteNode* node = book.notes.FindNoteById(id);
    if (!node) std::cerr << "qbtool: no note with id " << id << "\n";
    return node;
}

int printBook(const Args& args, void (*text)(const qb::Book&),
              void (*json)(const qb::Book&, JsonWriter&)) {
    int code = kDone;
    auto book = openBook(args, code);
    if (!book) return code;
    Problems problems(book->diagnostics);
    if (args.flag("--json")) {
        JsonWriter writer(std::cout);
        writer.beginObject();
        // The callback must leave the object open, since the diagnostics follow as its last
        // member.
        json(*book, writer);
        writer.key("diagnostics");
        problems.writeJson(writer);
        writer.endObject();
        std::cout << "\n";
    } else {
        text(*book);
    }
    return problems.report(args);
}

}  // namespace qbtool
