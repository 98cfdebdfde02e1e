// qbtool search [--json] [--lexicon BASE | --scan] BOOK WORDS...: the rows of the lexicon
// search when index files are named or lie beside the book, else of the scan search.
#include <iostream>

#include "book_access.h"
#include "content_gate.h"
#include "core/code_page.h"
#include "json_writer.h"
#include "password_options.h"
#include "problems.h"
#include "search/lexicon_files.h"
#include "search/lexicon_search.h"
#include "search/rich_text_content.h"
#include "search/scan_search.h"

namespace qbtool {
namespace {

using qb::search::SearchHitRecord;
using qb::search::SearchResult;

// Joins the words after BOOK with single spaces: for "search b.qbp red fox" position 0 is the book
// and the text is "red fox".
std::string searchTextOf(const Args& args) {
    std::string text;
    for (size_t i = 1; i < args.positional().size(); ++i)
        text += (i > 1 ? " " : "") + args.positional()[i];
    return text;
}

// Loads the index files; false when they are missing, do not load or hold nothing.
bool loadLexicon(const Args& args, qb::search::Lexicon& lexicon) {
    const auto base = args.option("--lexicon");
    const auto files = base ? qb::search::LexiconFiles{*base + ".qb_wrd", *base + ".qb_lex"}
                            : qb::search::LexiconFiles::beside(args.positional().front());
    // Missing files are reported only when --lexicon named them. Without that option a book with
    // no index beside it is an ordinary case, and the scan takes over silently.
    if (!files.bothExist()) {
        if (base) std::cerr << "qbtool: the lexicon files " << *base << ".* do not exist\n";
        return false;
    }
    // Files that do not load are reported, but the verb goes on with the scan. The lexicon must
    // not be used after a false result.
    auto loaded = loadLexiconFiles(lexicon, files);
    if (!loaded) {
        std::cerr << "qbtool: " << loaded.error().what() << "\n";
        return false;
    }
    // Its name-only matches would differ from the scan's.
    if (!lexicon.holdsNoteNames()) {
        std::cerr << "qbtool: the lexicon files hold no note names (an earlier version wrote "
                     "them); the book is scanned instead\n";
        return false;
    }
    // An index that loaded without a single occurrence also leads to the scan, with no message.
    return loaded.value().occurrences > 0;
}

// Fills an object the caller has opened and leaves it open, because the caller still adds the
// children key. Rows and their hits share these keys.
void writeRecord(JsonWriter& json, const SearchHitRecord& r) {
    json.key("noteId").value(r.noteId);
    json.key("rowKind").value(r.rowKind);
    json.key("ranking").value(r.ranking);
    json.key("name").value(qb::utf16ToUtf8(r.noteName));
    json.key("snippet").value(qb::utf16ToUtf8(r.snippet));
    json.key("ordinal").value(r.ordinal);
    json.key("searchText").value(qb::utf16ToUtf8(r.searchText));
    json.key("foundIn").value(r.foundIn);
}

// Writes a tree two levels deep: each row is a note, and its children are the single hits in that
// note.
void printJson(const SearchResult& result, const char* search, const Problems& problems) {
    JsonWriter json(std::cout);
    json.beginObject();
    json.key("search").value(search);
    json.key("resultCount").value(result.resultCount);
    json.key("rows").beginArray();
    for (const auto& row : result.rows) {
        json.beginObject();
        writeRecord(json, row.note);
        json.key("children").beginArray();
        for (size_t i = 0; i < row.hitSnippets.size(); ++i) {
            json.beginObject();
            writeRecord(json, qb::search::hitRecord(row, i));
            // A hit has nothing below it, but gets an empty array so that records on both levels
            // have the same shape.
            json.key("children").beginArray().endArray();
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    // The key comes first because writeJson supplies the value that belongs to it.
    json.key("diagnostics");
    problems.writeJson(json);
    json.endObject();
    std::cout << "\n";
}

void printText(const SearchResult& result, const char* search) {
    // Indexed by foundIn, so the order is fixed: 0 prints "name" and 4 prints "content". A new
    // place needs its entry here.
    static const char* const places[] = {"name", "extra text 1", "description", "extra text 2",
                                         "content"};
    std::cout << search << " search, " << result.resultCount << " results\n";
    for (const auto& row : result.rows) {
        const auto& note = row.note;
        std::cout << qb::utf16ToUtf8(note.noteName) << "  [id " << note.noteId << ", "
                  << "ranking " << note.ranking << ", found in " << places[note.foundIn] << "]\n";
        for (size_t i = 0; i < row.hitSnippets.size(); ++i) {
            const SearchHitRecord hit = qb::search::hitRecord(row, i);
            std::cout << "  " << hit.ordinal << ": " << qb::utf16ToUtf8(hit.snippet) << "\n";
        }
    }
}

int run(const Args& args) {
    if (args.positional().size() < 2) {
        std::cerr << "qbtool: search needs BOOK and WORDS\n";
        return kUsage;
    }
    int code = kDone;
    auto book = openBook(args, code);
    if (!book) return code;
    // Passing nullptr asks about the book without naming a note, and this happens before anything
    // is searched.
    if (int refused = passGate(*book, nullptr, args, Output::Text)) return refused;
    const std::u16string text = qb::utf8ToUtf16(searchTextOf(args));
    qb::search::Lexicon lexicon;
    // With --scan the index is not even looked for, so none of loadLexicon's messages appear.
    const bool useLexicon = !args.flag("--scan") && loadLexicon(args, lexicon);
    qb::search::RichTextContentReader reader;
    // Both searches give the same type of result, so the code below serves either. The index
    // search takes only the labels of the notes from the book; the scan goes through the notes
    // themselves, with the reader for their content and openNotes bringing in the command line.
    auto result =
        useLexicon ? qb::search::LexiconSearch(lexicon, text, qb::search::noteLabelsOf(book->notes))
                   : ScanSearch(book->notes, openNotes(*book, args), reader, text);
    if (!result) {
        std::cerr << "qbtool: " << result.error().what() << "\n";
        return kDamaged;
    }
    // A query problem is not a failure: the message goes to standard error, the result is still
    // printed, and the exit code comes from the diagnostics.
    if (result.value().problem == qb::search::QueryProblem::TooManyWords)
        std::cerr << "qbtool: too many words, nothing searched\n";
    if (result.value().problem == qb::search::QueryProblem::NothingToSearchFor)
        std::cerr << "qbtool: nothing to search for: the words are too short or too common\n";
    // Named in the output because the fallback to the scan can happen without a message.
    const char* search = useLexicon ? "lexicon" : "scan";
    Problems problems(book->diagnostics);
    if (args.flag("--json"))
        printJson(result.value(), search, problems);
    else
        printText(result.value(), search);
    return problems.report(args);
}

// --lexicon has to be listed as taking a value; otherwise it would count as a flag and BASE would
// be left among the positional words, ahead of BOOK.
QBTOOL_VERB("search",
            "search [--json] [--strict] [PASSWORDS] [--lexicon BASE | --scan] BOOK WORDS...",
            bookOptions({"--lexicon"}), run);

}  // namespace
}  // namespace qbtool
