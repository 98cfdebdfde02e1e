// qbtool convert --to html|epub [PASSWORDS] [--bookmarks FILE] [--force] [--json]
// [--max-growth N] BOOK OUT: the book as a static site in the folder OUT, or as the EPUB
// file OUT.
#include <QDateTime>
#include <QString>
#include <charconv>
#include <filesystem>
#include <iostream>

#include "book_access.h"
#include "content_gate.h"
#include "convert/book_site.h"
#include "convert/convert_limits.h"
#include "convert/folder_output.h"
#include "convert/zip_output.h"
#include "document/bookmark_store.h"
#include "password_options.h"
#include "qt_convert_artist.h"
#include "qt_note_renderer.h"
#include "terminal_password.h"
#include "verb.h"

namespace qbtool {
namespace {

namespace fs = std::filesystem;
using qb::convert::ConvertReport;

// Books of more notes than this tell how far they are.
constexpr size_t kProgressFrom = 300;
constexpr size_t kProgressStep = 500;

// Decides whether OUT may be written before the book is even opened. With --force any existing
// path is accepted; without it an absent path passes for both formats, and an empty folder passes
// for html only, because an EPUB is a single file. Nothing is removed or created here. The
// error_code overloads keep file system failures from throwing, which matters because run calls
// this outside its try block.
bool outputFree(const fs::path& out, bool epub, bool force) {
    std::error_code error;
    if (force || !fs::exists(out, error)) return true;
    if (!epub && fs::is_directory(out, error) && fs::is_empty(out, error)) return true;
    std::cerr << "qbtool: " << out.string()
              << (epub ? " exists" : " exists and is not an empty folder")
              << "; --force writes over it\n";
    return false;
}

// Gives no rows when --bookmarks is absent. The book's path is passed on as typed, and front()
// needs at least one positional argument, so run must have checked their count first.
std::vector<qb::TBookmarkRecord> userBookmarks(const Args& args) {
    std::vector<qb::TBookmarkRecord> rows;
    if (auto file = args.option("--bookmarks"))
        qb::LoadBookmarks(QString::fromStdString(*file),
                          QString::fromStdString(args.positional().front()), rows);
    return rows;
}

// The --max-growth value, or the default; nothing when it is not a positive number.
std::optional<uint64_t> maxGrowth(const Args& args) {
    uint64_t growth = qb::convert::limits::kConvertGrowth;
    if (auto text = args.option("--max-growth")) {
        // from_chars stops at the first character that is not a digit, so "10x" parses as 10 and
        // only the end check rejects it. A minus sign or a number too large for 64 bits comes back
        // as an error. Zero is turned away because limitOutput divides by this value.
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), growth);
        if (error != std::errc() || end != text->data() + text->size() || growth == 0) {
            std::cerr << "qbtool: --max-growth needs a positive whole number\n";
            return std::nullopt;
        }
    }
    return growth;
}

// How much the conversion may write: `growth` times the book's size, a small book counted
// as larger.
void limitOutput(uint64_t growth, const fs::path& book, qb::convert::ConvertOptions& options) {
    std::error_code ignored;
    const uint64_t size =
        std::max<uint64_t>(fs::file_size(book, ignored), qb::convert::limits::kConvertSmallestBook);
    // Comparing against the quotient avoids a product that wraps round: with growth 4, a size
    // above a quarter of UINT64_MAX gives UINT64_MAX instead of a small limit. growth must not be
    // zero, which maxGrowth ensures.
    options.maxOutputBytes = size > UINT64_MAX / growth ? UINT64_MAX : size * growth;
    options.outputLimitNote = std::to_string(growth) + " times the size of the book (at least " +
                              std::to_string(qb::convert::limits::kConvertSmallestBook) +
                              " bytes); --max-growth N raises the limit";
}

// Handed to the converter as its progress callback. With a total of 1200, the done values 500,
// 1000 and 1200 each print a line; with a total of 300 nothing is printed, since the total must
// exceed kProgressFrom. The lines go to stderr so that they never mix with the JSON on stdout.
void progress(size_t done, size_t total) {
    if (total > kProgressFrom && (done % kProgressStep == 0 || done == total))
        std::cerr << "qbtool: " << done << " of " << total << " notes\n";
}

// As text, the notes left out go to stderr and the one-line summary to stdout, and `problems` is
// not used. With --json everything, warnings included, becomes a single object on stdout, so
// nothing else may be written there by this verb.
void printReport(const ConvertReport& report, const Problems& problems, const Args& args) {
    if (!args.flag("--json")) {
        for (const auto& s : report.skipped)
            std::cerr << "qbtool: note " << s.noteId << " (" << s.title
                      << ") left out: " << s.reason << "\n";
        std::cout << report.notesWritten << " notes written, " << report.skipped.size()
                  << " left out, " << report.pictures << " pictures\n";
        return;
    }
    JsonWriter json(std::cout);
    json.beginObject();
    json.key("notesWritten").value(report.notesWritten);
    json.key("skipped").beginArray();
    for (const auto& s : report.skipped) {
        json.beginObject();
        json.key("note").value(s.noteId);
        json.key("title").value(s.title);
        json.key("reason").value(s.reason);
        json.endObject();
    }
    json.endArray();
    json.key("pictures").value(report.pictures);
    json.key("warnings");
    problems.writeJson(json);
    json.endObject();
    std::cout << "\n";
}

int run(const Args& args) {
    const std::string to = args.option("--to").value_or("");
    if (args.positional().size() != 2 || (to != "html" && to != "epub")) {
        std::cerr << "qbtool: convert needs --to html or --to epub, BOOK and OUT\n";
        return kUsage;
    }
    const bool epub = to == "epub";
    const fs::path out = args.positional()[1];
    // OUT and the options are checked before openBook, so a usage mistake ends the run before the
    // book is read or a password can be asked for.
    if (!outputFree(out, epub, args.flag("--force"))) return kUsage;
    const std::optional<uint64_t> growth = maxGrowth(args);
    if (!growth) return kUsage;
    int code = kDone;
    auto book = openBook(args, code, askPasswordOnTerminal);
    if (!book) return code;
    // The null node stands for the book as a whole, as no single note is chosen here. Any result
    // other than zero is the exit code to return.
    if (int refused = passGate(*book, nullptr, args, Output::Text)) return refused;
    // The application object has to exist before the artist draws, because Qt's fonts and pixmaps
    // depend on it.
    ensureQtApplication();
    qb::convert::ConvertOptions options;
    options.format = epub ? qb::convert::SiteFormat::Epub : qb::convert::SiteFormat::Html;
    options.notePassword = notePassword(args);
    options.userBookmarks = userBookmarks(args);
    // The time is taken in UTC because the pattern ends in a literal Z.
    options.modified =
        QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ssZ").toStdString();
    options.progress = progress;
    // The file name without folder and extension: "books/guide.abc" gives "guide".
    options.untitled = fs::path(args.positional().front()).stem().string();
    limitOutput(*growth, args.positional().front(), options);
    QtNoteArtist artist;
    ConvertReport report;
    // finish is called only after convertBook has returned normally. An exception from opening,
    // converting or finishing lands in the catch, which returns kDamaged without printing a
    // report.
    try {
        if (epub) {
            qb::convert::ZipOutput zip(out.string());
            report = qb::convert::convertBook(*book, options, &artist, zip);
            zip.finish();
        } else {
            qb::convert::FolderOutput folder(out, args.flag("--force"));
            report = qb::convert::convertBook(*book, options, &artist, folder);
            folder.finish();
        }
    } catch (const std::exception& e) {
        std::cerr << "qbtool: " << e.what() << "\n";
        return kDamaged;
    }
    Problems problems(book->diagnostics);
    problems.add(report.warnings);
    printReport(report, problems, args);
    return problems.report(args);
}

QBTOOL_VERB("convert",
            "convert --to html|epub [--strict] [--json] [--force] [PASSWORDS] "
            "[--bookmarks FILE] [--max-growth N] BOOK OUT",
            bookOptions({"--to", "--bookmarks", "--max-growth"}), run);

}  // namespace
}  // namespace qbtool
