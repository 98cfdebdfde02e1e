// qbtool convert on the sample book and on books it must refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "book/book_fixtures.h"
#include "convert/site_check.h"
#include "qbtool_run.h"

namespace qb {
namespace {

using test::runCommand;
using test::runQbtool;
using test::ToolRun;

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
    const fs::path path =
        fs::temp_directory_path() / ("qbtool-convert-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(path);
    return path;
}

fs::path sampleBook() {
    const fs::path book = scratch("sample.qbp");
    EXPECT_EQ(runQbtool("make-sample " + book.string()).exitCode, 0);
    return book;
}

TEST(QbtoolConvert, SampleBookBecomesASiteWithEveryKindOfNote) {
    const fs::path book = sampleBook();
    const fs::path site = scratch("site");
    const ToolRun run =
        runQbtool("convert --json --to html " + book.string() + " " + site.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"notesWritten\":"), std::string::npos) << run.out;
    test::expectLinksResolve(site);
    // Drawings and overviews as SVG, image notes as PNG, pictures of the pages as files.
    int svg = 0, png = 0;
    for (const auto& entry : fs::directory_iterator(site / "art")) {
        svg += entry.path().extension() == ".svg";
        png += entry.path().extension() == ".png";
    }
    EXPECT_GT(svg, 1);
    EXPECT_GT(png, 0);
    EXPECT_FALSE(fs::is_empty(site / "pictures"));
    EXPECT_TRUE(fs::exists(site / "search-index.js"));
    fs::remove_all(site);
    fs::remove(book);
}

TEST(QbtoolConvert, SampleBookBecomesAnEpubThatEpubcheckAccepts) {
    const fs::path book = sampleBook();
    const fs::path epub = scratch("sample.epub");
    const ToolRun run = runQbtool("convert --to epub " + book.string() + " " + epub.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(fs::exists(epub));
    // The container's first entry is the uncompressed mimetype, at its fixed place.
    EXPECT_EQ(test::readFile(epub).substr(30, 28), "mimetypeapplication/epub+zip");
#ifdef EPUBCHECK_COMMAND
    const ToolRun check = runCommand(EPUBCHECK_COMMAND " " + epub.string());
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.err.find("ERROR"), std::string::npos) << check.err;
#endif
    fs::remove(epub);
    fs::remove(book);
}

TEST(QbtoolConvert, BooksThatForbidCopyingAreNeitherConvertedNorExported) {
    Book book = test::emptyBook(40);
    book.hasProperties = true;
    book.properties.switchEverythingOn();
    book.properties.AllowCopy = 0;
    BookWriter writer(book);
    writer.addNote(test::note(1, nkRichText, u"Only"), 0);
    const fs::path path = test::writeTemp("qbtool-no-copy.qbp", writer.bookFile());
    const fs::path site = scratch("no-copy");
    for (const std::string& arguments : {"convert --to html " + path.string() + " " + site.string(),
                                         "export --text " + path.string() + " 1"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = runQbtool(arguments);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_NE(run.err.find("does not allow copying"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(site));
}

TEST(QbtoolConvert, AFolderThatHoldsFilesIsKeptUnlessForced) {
    const fs::path book = sampleBook();
    const fs::path site = scratch("busy");
    fs::create_directories(site);
    std::ofstream(site / "keep.txt") << "mine";
    const std::string arguments = "--to html " + book.string() + " " + site.string();
    const ToolRun refused = runQbtool("convert " + arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_FALSE(fs::exists(site / "index.html"));
    EXPECT_EQ(runQbtool("convert --force " + arguments).exitCode, 0);
    EXPECT_TRUE(fs::exists(site / "index.html"));
    fs::remove_all(site);
    fs::remove(book);
}

}  // namespace
}  // namespace qb
