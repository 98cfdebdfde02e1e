// The problem channel of qbtool: what the cores tolerated reaches standard error and the
// JSON output, and --strict turns it into the damage exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "book/book_fixtures.h"
#include "core/error.h"
#include "drawing/unknown_class_drawing.h"
#include "private_folder.h"
#include "qbtool_books.h"
#include "qbtool_run.h"

namespace qb {
namespace {

using test::runQbtool;
using test::ToolRun;

// Three rich-text notes, the file cut inside the last one's content.
std::filesystem::path cutBook() {
    Book book = test::permissiveBook();
    BookWriter writer(book);
    for (int32_t id = 1; id <= 3; ++id) {
        // Adding the id to the digit zero gives a one-character name part, which works for ids up
        // to 9.
        TNoteRecord note = test::note(id, nkRichText, u"Note " + std::u16string(1, u'0' + id));
        // Fills each note with 200 copies of its own letter: b, c and d for ids 1 to 3.
        note.ContentStream.assign(200, static_cast<uint8_t>('a' + id));
        writer.addNote(note, 0);
    }
    std::vector<uint8_t> bytes = writer.bookFile();
    // The cut of 100 bytes has to stay below the 200 bytes of content for the file to end inside
    // the last note.
    bytes.resize(bytes.size() - 100);
    return test::writeTemp("qbtool-cut-book.qbp", bytes);
}

// The expected problems come from loading the same file with LoadBookFile, so the test compares
// the tool with the loader and needs no wording or offsets of its own.
TEST(QbtoolProblems, BookDiagnosticsReachStandardErrorJsonAndTheStrictExitCode) {
    const auto path = cutBook();
    auto loaded = LoadBookFile(path.string());
    ASSERT_TRUE(loaded.ok());
    const Diagnostics& expected = loaded.value().diagnostics;
    // Without this the loop below could run zero times and pass.
    ASSERT_FALSE(expected.empty()) << "the cut book must give the loader something to report";

    ToolRun json = runQbtool("tree --json " + path.string());
    EXPECT_EQ(json.exitCode, 0);
    for (const Diagnostic& d : expected) {
        SCOPED_TRACE(d.message);
        // The message goes in unescaped, so it must hold no character that JSON would escape. The
        // note is null because the problem belongs to the book file and not to a single note.
        const std::string entry = std::string("{\"code\":\"") + errorCodeName(d.code) +
                                  "\",\"message\":\"" + d.message +
                                  "\",\"offset\":" + std::to_string(d.offset) + ",\"note\":null}";
        EXPECT_NE(json.out.find("\"diagnostics\":[" + entry), std::string::npos) << json.out;
        EXPECT_NE(json.err.find("qbtool: warning: " + d.message + " (at byte " +
                                std::to_string(d.offset) + ")\n"),
                  std::string::npos)
            << json.err;
    }

    struct Case {
        const char* arguments;
        int exitCode;
    };
    // The same damage gives 0 or 3 depending on --strict alone, and the warning is printed either
    // way. cat reads note 1, which lies before the cut, yet --strict still reports the book's
    // damage.
    const Case cases[] = {
        {"info --strict", 3}, {"tree --strict", 3}, {"tree --json --strict", 3},
        {"info", 0},          {"cat --strict", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string arguments = std::string(c.arguments) + " " + path.string();
        // cat is the one verb here that needs a note id after the book.
        if (std::string(c.arguments).starts_with("cat")) arguments += " 1";
        ToolRun run = runQbtool(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find("qbtool: warning: " + expected.front().message), std::string::npos)
            << run.err;
    }
}

// A drawing given directly as a file ends with 3 even without --strict, but the objects read
// before the unknown class are still listed.
TEST(QbtoolProblems, DrawingWithAnUnknownClassKeepsWhatWasReadAndExitsDamaged) {
    const test::UnknownClassDrawing drawing = test::unknownClassDrawing();
    const auto path = test::writeTemp("qbtool-spaceship.dwg", drawing.bytes);
    ToolRun run = runQbtool("drawing text " + path.string());
    EXPECT_EQ(run.exitCode, 3);
    // Compares the whole of standard error, so a second message would fail the test. The line
    // names the file and is not marked as a warning.
    EXPECT_EQ(run.err, "qbtool: " + path.string() + ": unknown class 'Spaceship' (at byte " +
                           std::to_string(drawing.unknownAt) + ")\n");
    EXPECT_NE(run.out.find("object Rect1: Rect"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("object Ellipse1: Ellipse"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Spaceship"), std::string::npos) << run.out;
}

#ifdef QBTOOL_CAN_RENDER
// Here the same drawing sits inside a book, and the damage is only a warning unless --strict is
// given.
TEST(QbtoolProblems, RenderNamesTheNoteOfADamagedDrawing) {
    const test::UnknownClassDrawing drawing = test::unknownClassDrawing();
    Book book = test::emptyBook(40);
    BookWriter writer(book);
    TNoteRecord note = test::note(7, nkDrawing, u"Damaged drawing");
    note.ContentStream = drawing.bytes;
    writer.addNote(note, 0);
    const auto path = test::writeTemp("qbtool-drawing-book.qbp", writer.bookFile());
    const test::PrivateFolder folder;
    const auto png = folder / "drawing.png";
    // The offset is the one used for the bare drawing file, so it counts from the start of the
    // note's content and not of the book; the note id tells the reader which content that is.
    const std::string warning = "qbtool: warning: unknown class 'Spaceship' (note 7, at byte " +
                                std::to_string(drawing.unknownAt) + ")\n";
    ToolRun lenient = runQbtool("render " + path.string() + " 7 " + png.string());
    EXPECT_EQ(lenient.exitCode, 0);
    EXPECT_NE(lenient.err.find(warning), std::string::npos) << lenient.err;
    // Strict mode changes the exit status but must keep the same warning.
    ToolRun strict = runQbtool("render --strict " + path.string() + " 7 " + png.string());
    EXPECT_EQ(strict.exitCode, 3);
    EXPECT_NE(strict.err.find(warning), std::string::npos) << strict.err;
}
#endif

}  // namespace
}  // namespace qb
