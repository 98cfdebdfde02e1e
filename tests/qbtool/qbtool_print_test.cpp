// qbtool print: the reader's printing to a PDF file, read back with poppler's tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "book/book_fixtures.h"
#include "private_folder.h"
#include "qbtool_run.h"

namespace qb {
namespace {

using test::runCommand;
using test::runQbtool;
using test::ToolRun;

// Builds a book in memory, prints parts of it through qbtool, and reads the resulting PDF back
// with pdfinfo and pdftotext. printBook assembles the notes with the help of richNote and rtf and
// writes the file; a Pdf object then supplies the output path and, once the tool has run, the page
// count and text. The tests cover page ranges, whole chapters, a book that forbids printing and a
// note of the wrong kind. The expected counts rest on the page breaks in printBook, so a change
// there reaches most of the cases.
std::vector<uint8_t> rtf(const std::string& text) {
    const std::string body = "{\\rtf1\\ansi " + text + "}";
    return {body.begin(), body.end()};
}

// The content format has to be set to match the RTF bytes; the garbled note in printBook leaves it
// alone and so is read as something else.
TNoteRecord richNote(int32_t id, const std::u16string& name, const std::string& rtfBody) {
    TNoteRecord note = test::note(id, nkRichText, name);
    note.ContentFormat = kContentRtf;
    note.ContentStream = rtf(rtfBody);
    return note;
}

// Note 1 fills three pages. Note 2 is a notebook with, in tree order, a page, an image
// that does not decode, a page of two pages, a page under that one and a page that does
// not decode; note 7 follows the chapter.
std::filesystem::path printBook(bool allowPrinting, const std::string& name) {
    Book book = test::emptyBook(40);
    book.hasProperties = true;
    book.properties.AllowPrinting = allowPrinting ? 1 : 0;
    BookWriter writer(book);
    // The second argument of addNote is the note's level in the tree. Notes 3, 4, 5 and 8 at level
    // 1 belong to the chapter, 6 at level 2 lies under 5, and 7 back at level 0 ends the chapter.
    // Order comes from the calls and not from the ids, which is why 8 may precede 7.
    writer.addNote(richNote(1, u"Intro", "Alpha\\page Beta\\page Gamma"), 0);
    writer.addNote(test::note(2, nkNotebook, u"Chapter"), 0);
    writer.addNote(richNote(3, u"First", "first body"), 1);
    TNoteRecord broken = test::note(4, nkImage, u"Broken picture");
    broken.ContentStream = std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    writer.addNote(broken, 1);
    writer.addNote(richNote(5, u"Second", "second body\\page second body page two"), 1);
    writer.addNote(richNote(6, u"Deep", "deep body"), 2);
    TNoteRecord garbled = test::note(8, nkRichText, u"Garbled page");
    garbled.ContentStream = std::vector<uint8_t>(64, 'x');  // plain RVF that has no record
    writer.addNote(garbled, 1);
    writer.addNote(richNote(7, u"After", "after body"), 0);
    return test::writeTemp(name, writer.bookFile());
}

// The folder must be declared before path, since members are initialised in declaration order and
// path is built from it.
struct Pdf {
    test::PrivateFolder folder;
    std::filesystem::path path;
    explicit Pdf(const std::string& name) : path(folder / name) {}

    int pages() const {
        const ToolRun info = runCommand("pdfinfo " + path.string());
        std::smatch m;
        // Gives -1 when pdfinfo prints no page count, as for a missing file, so a failed print
        // cannot pass for an empty one.
        return std::regex_search(info.out, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1])
                                                                               : -1;
    }
    std::string info() const { return runCommand("pdfinfo " + path.string()).out; }
    std::string text() const { return runCommand("pdftotext " + path.string() + " -").out; }
    std::string page(int n) const {
        const std::string at = std::to_string(n);
        // The same number as first and last page limits the output to that page, and the final "-"
        // sends the text to standard output.
        return runCommand("pdftotext -f " + at + " -l " + at + " " + path.string() + " -").out;
    }
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(QbtoolPrint, OneNoteAllPagesOrARange) {
    const auto book = printBook(true, "qbtool-print-book.qbp").string();
    struct Case {
        const char* pages;  // --pages, or empty for all
        int pageCount;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    // Note 1 has the pages Alpha, Beta and Gamma. "3-9" starts on an existing page and is cut at
    // the end, leaving one page. "Intro" must be absent because a note printed alone gets no
    // heading with its name.
    const Case cases[] = {
        {"", 3, {"Alpha", "Beta", "Gamma"}, {"Intro"}},
        {"2-3", 2, {"Beta", "Gamma"}, {"Alpha"}},
        {"2-2", 1, {"Beta"}, {"Alpha", "Gamma"}},
        {"3-9", 1, {"Gamma"}, {"Alpha", "Beta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        Pdf pdf("qbtool-print-one.pdf");
        // Tests the first character, so an empty string leaves the option out altogether.
        const std::string range = *c.pages ? std::string(" --pages ") + c.pages : "";
        const ToolRun run = runQbtool("print " + book + " 1 --pdf " + pdf.path.string() + range);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(pdf.pages(), c.pageCount);
        EXPECT_TRUE(has(pdf.info(), "eBook printing")) << pdf.info();
        const std::string text = pdf.text();
        for (const auto& s : c.shown) EXPECT_TRUE(has(text, s)) << s << " in " << text;
        for (const auto& s : c.absent) EXPECT_FALSE(has(text, s)) << s << " in " << text;
        // The PDF's own page 1 must be the first page asked for: with "2-3" that is Beta.
        EXPECT_TRUE(has(pdf.page(1), c.shown.front()));
    }
}

TEST(QbtoolPrint, RangesWithoutPagesPrintNothingAndSayWhy) {
    const auto book = printBook(true, "qbtool-print-ranges.qbp").string();
    struct Case {
        const char* pages;
        const char* why;
    };
    // "4-6" begins after the last of three pages and is refused, where "3-9" above was only
    // shortened. "3-2" names pages that exist, so the order alone is at fault there.
    const Case cases[] = {
        {"4-6", "lies past the end: there are 3 pages"},
        {"3-2", "is reversed"},
        {"0-2", "numbered from 1"},
        {"0-0", "numbered from 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        Pdf pdf("qbtool-print-range.pdf");
        const ToolRun run =
            runQbtool("print " + book + " 1 --pdf " + pdf.path.string() + " --pages " + c.pages);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_TRUE(has(run.err, "nothing printed")) << run.err;
        EXPECT_TRUE(has(run.err, c.why)) << run.err;
        // A refused range must not leave an empty or partial PDF behind.
        EXPECT_FALSE(std::filesystem::exists(pdf.path));
    }
    // A lone number is not a range at all, so it counts as a usage error with status 1 and not as
    // a range that selects nothing, which is 5.
    const ToolRun malformed = runQbtool("print " + book + " 1 --pdf x.pdf --pages 2");
    EXPECT_EQ(malformed.exitCode, 1);
    EXPECT_TRUE(has(malformed.err, "FROM-TO")) << malformed.err;
}

TEST(QbtoolPrint, ChapterPrintsEachNoteOnItsOwnPagesUnderItsNameAndSkipsTheDamagedOne) {
    const auto book = printBook(true, "qbtool-print-chapter.qbp").string();
    Pdf pdf("qbtool-print-chapter.pdf");
    const ToolRun run = runQbtool("print " + book + " 2 --chapter --pdf " + pdf.path.string());
    // Status 3 does not mean that nothing was printed: the readable notes are still in the PDF.
    EXPECT_EQ(run.exitCode, 3) << "a note was left out";
    EXPECT_TRUE(has(run.err, "note 4 \"Broken picture\" cannot be read and was not printed"))
        << run.err;
    EXPECT_TRUE(has(run.err, "note 8 \"Garbled page\" cannot be read")) << run.err;
    // One page for the notebook's heading, one for First, two for Second and one for Deep make
    // five; the unreadable notes 4 and 8 add none.
    ASSERT_EQ(pdf.pages(), 5);
    const std::vector<std::vector<std::string>> pages = {
        {"Chapter"},
        {"First", "first body"},
        {"Second", "second body"},
        {"second body page two"},
        {"Deep", "deep body"},
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Compares the heading's position with that of the first character that is not blank. Page
        // 4 continues Second and has no heading, so its own body text must come first.
        const std::string text = pdf.page(static_cast<int>(i + 1));
        // The heading comes first on the page that starts a note.
        EXPECT_EQ(text.find(pages[i].front()), text.find_first_not_of(" \n")) << text;
        for (const auto& s : pages[i]) EXPECT_TRUE(has(text, s)) << s << " in " << text;
    }
    const std::string all = pdf.text();
    EXPECT_FALSE(has(all, "After"));
    EXPECT_FALSE(has(all, "Intro"));

    // The range counts pages through the whole chapter, so 3-4 are the two pages of Second. The
    // status stays 3 although the unreadable notes have no page in that range.
    Pdf part("qbtool-print-chapter-part.pdf");
    const ToolRun range =
        runQbtool("print " + book + " 2 --chapter --pages 3-4 --pdf " + part.path.string());
    EXPECT_EQ(range.exitCode, 3);
    EXPECT_EQ(part.pages(), 2);
    EXPECT_TRUE(has(part.page(1), "Second"));
    EXPECT_TRUE(has(part.page(2), "second body page two"));
}

TEST(QbtoolPrint, BookThatForbidsPrintingIsNotPrinted) {
    const auto book = printBook(false, "qbtool-print-forbidden.qbp").string();
    // The refusal must hold on both paths, single note and chapter, and come before a file is
    // created.
    for (const char* extra : {"", " --chapter"}) {
        SCOPED_TRACE(extra);
        Pdf pdf("qbtool-print-forbidden.pdf");
        const ToolRun run = runQbtool("print " + book + " 1 --pdf " + pdf.path.string() + extra);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_TRUE(has(run.err, "the book does not allow printing")) << run.err;
        EXPECT_FALSE(std::filesystem::exists(pdf.path));
    }
}

// Note 2 is a notebook, so asking for it without --chapter is a usage error.
TEST(QbtoolPrint, OnlyRichTextPrintsWithoutChapter) {
    const auto book = printBook(true, "qbtool-print-kind.qbp").string();
    const ToolRun run = runQbtool("print " + book + " 2 --pdf x.pdf");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(has(run.err, "not a rich-text note")) << run.err;
}

}  // namespace
}  // namespace qb
