// Printing a page to PDF: page breaks, margins, ranges and copies, read back with
// poppler's pdftotext.
#include "display/note_print_job.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>
#include <regex>
#include <sstream>

#include "command_run.h"
#include "qt_test_app.h"
#include "richtext/note_content.h"

namespace qb {
namespace {

// Each \page in the RTF starts a new printed page, and every page holds one distinct word, so the
// words read back show both which pages came out and in what order.
rich::RichPage threePages() {
    const std::string rtf = "{\\rtf1\\ansi Alpha\\page Beta\\page Gamma}";
    return rich::loadPage(kContentRtf, std::vector<uint8_t>(rtf.begin(), rtf.end()));
}

// Prints into a PDF in a folder of its own and reads the result back. The reading methods make
// sense only after a job has printed to printer().
class PdfPrint {
public:
    PdfPrint() : path_(dir_.filePath("print.pdf")), printer_(QPrinter::HighResolution) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(path_);
        preparePrinter(printer_);
    }
    QPrinter& printer() { return printer_; }

    // The first word of every page, in order.
    std::vector<std::string> pageWords() const {
        // The final "-" sends the text to standard output, where pdftotext ends each page with a
        // form feed; splitting there gives one piece per page. A page without words adds nothing
        // to the list.
        const std::string text = test::runCommand("pdftotext " + path() + " -").out;
        std::vector<std::string> words;
        std::istringstream pages(text);
        for (std::string page; std::getline(pages, page, '\f');) {
            std::istringstream in(page);
            std::string word;
            if (in >> word) words.push_back(word);
        }
        return words;
    }
    // The box of the first word on the first page, in points.
    std::vector<double> firstWordBox() const {
        // With -bbox the output is markup giving each word's box, and -l 1 stops after the first
        // page.
        const std::string html = test::runCommand("pdftotext -bbox -l 1 " + path() + " -").out;
        std::smatch m;
        const std::regex word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
        // An empty result stands for no word found, so callers check for four values before using
        // them.
        if (!std::regex_search(html, m, word)) return {};
        return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
    }

private:
    std::string path() const { return path_.toStdString(); }
    // Order matters: the path is built from the folder and the printer from the path. Destruction
    // runs the other way, so the printer is gone before its folder is removed.
    QTemporaryDir dir_;
    QString path_;
    QPrinter printer_;
};

TEST(NotePrintJob, PageBreaksStartNewPagesInsideTheMargins) {
    const rich::RichPage page = threePages();
    const Book book;
    NotePrintJob job(book);
    job.addPage(page);
    PdfPrint pdf;
    // Counting on the same printer first must not add pages to the file; the print below still
    // gives exactly three.
    EXPECT_EQ(job.countPages(pdf.printer()), 3);
    const PrintReport report = job.print(pdf.printer(), {});
    EXPECT_TRUE(report.refusal.isEmpty()) << report.refusal.toStdString();
    EXPECT_EQ(report.documentPages, 3);
    EXPECT_EQ(report.printedPages, 3);
    EXPECT_EQ(pdf.pageWords(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // 20 mm is 56.7 points from the paper's left and top edges.
    const std::vector<double> box = pdf.firstWordBox();
    ASSERT_EQ(box.size(), 4u);
    // 20 mm / 25.4 × 72 = 56.7 points. The left edge may be off by 2; the top may lie lower, up to
    // 70, as the word's box need not start right at the margin.
    EXPECT_NEAR(box[0], 56.7, 2.0);
    EXPECT_GE(box[1], 56.0);
    EXPECT_LT(box[1], 70.0);
}

// Ranges count from 1 and include both ends, and an empty range means the whole document. Collated
// copies repeat the whole set, the others repeat each page before going on to the next.
TEST(NotePrintJob, CopiesCollatedOrPageByPage) {
    const rich::RichPage page = threePages();
    struct Case {
        int copies;
        bool collate;
        PageRange range;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {2, true, {}, {"Alpha", "Beta", "Gamma", "Alpha", "Beta", "Gamma"}},
        {2, false, {}, {"Alpha", "Alpha", "Beta", "Beta", "Gamma", "Gamma"}},
        {2, true, {2, 3}, {"Beta", "Gamma", "Beta", "Gamma"}},
        {1, false, {1, 1}, {"Alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.copies << (c.collate ? " collated " : " ")
                                          << c.range.from << "-" << c.range.to);
        const Book book;
        NotePrintJob job(book);
        job.addPage(page);
        PdfPrint pdf;
        pdf.printer().setCopyCount(c.copies);
        pdf.printer().setCollateCopies(c.collate);
        // The printer makes no copies itself here, so the job has to write every copy out.
        ASSERT_FALSE(pdf.printer().supportsMultipleCopies()) << "a PDF file holds every copy";
        const PrintReport report = job.print(pdf.printer(), c.range);
        // Copies count as printed pages: two copies of three pages make 6.
        EXPECT_EQ(report.printedPages, static_cast<int>(c.pages.size()));
        EXPECT_EQ(pdf.pageWords(), c.pages);
    }
}

}  // namespace
}  // namespace qb
