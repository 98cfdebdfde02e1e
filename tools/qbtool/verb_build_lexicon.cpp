// qbtool build-lexicon BOOK [--out BASE]: builds the word index of a book and writes
// BASE.qb_wrd and BASE.qb_lex (by default beside the book, named after it).
#include <chrono>
#include <iomanip>
#include <iostream>

#include "book_access.h"
#include "password_options.h"
#include "problems.h"
#include "search/lexicon_builder.h"
#include "search/lexicon_files.h"
#include "search/rich_text_content.h"

namespace qbtool {
namespace {

int run(const Args& args) {
    if (args.positional().size() != 1) {
        std::cerr << "qbtool: build-lexicon needs BOOK\n";
        return kUsage;
    }
    // When openBook gives no book, the value it left in code becomes the exit code.
    int code = kDone;
    auto book = openBook(args, code);
    if (!book) return code;
    const auto out = args.option("--out");
    // With --out idx the files are idx.qb_wrd and idx.qb_lex; without it their names come from the
    // book's path.
    const auto files = out ? qb::search::LexiconFiles{*out + ".qb_wrd", *out + ".qb_lex"}
                           : qb::search::LexiconFiles::beside(args.positional().front());
    // The time covers building and saving the index, not opening the book.
    const auto start = std::chrono::steady_clock::now();
    qb::search::Lexicon lexicon;
    qb::search::RichTextContentReader reader;
    // The gate is default-constructed: passwords from the command line reach openBook but are not
    // handed to the builder.
    auto built = buildLexicon(lexicon, book->notes, qb::NotePasswordGate{}, reader);
    // A failed build returns before saving, so this run leaves index files already on disk
    // untouched.
    if (!built) {
        std::cerr << "qbtool: " << built.error().what() << "\n";
        return kDamaged;
    }
    auto saved = saveLexiconFiles(lexicon, files);
    if (!saved) {
        std::cerr << "qbtool: " << saved.error().what() << "\n";
        return kDamaged;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::cout << "words: " << saved.value().words << "\nentries: " << saved.value().occurrences
              << "\nseconds: " << std::fixed << std::setprecision(2) << seconds.count()
              << "\nfiles: " << files.words << " " << files.occurrences << "\n";
    // The diagnostics of opening the book decide the exit code, after the index has been written.
    return Problems(book->diagnostics).report(args);
}

QBTOOL_VERB("build-lexicon", "build-lexicon [--strict] [PASSWORDS] [--out BASE] BOOK",
            bookOptions({"--out"}), run);

}  // namespace
}  // namespace qbtool
