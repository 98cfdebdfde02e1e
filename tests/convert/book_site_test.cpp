// A whole book written as a site: pages for the notes that may be read, links that lead
// to files and ids that exist, and nothing a hostile book can inject.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "book/packed_stream.h"
#include "book/password.h"
#include "convert/book_site.h"
#include "convert/site_check.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"

namespace qb::convert {
namespace {

namespace fs = std::filesystem;
using namespace qb::rich;

struct Fixture {
    Book book;
    NoteNode* add(NoteNode* parent, int32_t id, int32_t kind, std::u16string name) {
        NoteNode* node = book.notes.append(parent);
        node->record.NoteId = id;
        node->record.Kind = kind;
        node->record.Name = std::move(name);
        return node;
    }
    NoteNode* addRich(NoteNode* parent, int32_t id, std::u16string name, const RichPage& page) {
        NoteNode* node = add(parent, id, nkRichText, std::move(name));
        node->record.ContentStream = writeRvf(page.document, &page.styles);
        return node;
    }
};

RichPage pageWithText(std::u16string text, std::string tag = {}, std::string checkpoint = {}) {
    RichPage page;
    page.styles = StyleSheet::pageDefaults();
    Item& item = page.document.append(TextRun{std::move(text)});
    if (!tag.empty()) {
        item.styleNo = 4;
        item.setTag(std::move(tag));
    }
    if (!checkpoint.empty())
        item.checkpoint = std::make_unique<Checkpoint>(Checkpoint{std::move(checkpoint)});
    return page;
}

// Title, two notes of one name, a hostile one, a protected one and one that does not read.
Book hostileBook() {
    Fixture f;
    f.book.properties.Title = "Guide <script>alert(1)</script>";
    f.book.properties.Author = "A \"quoted\" author";
    f.book.logoPicture = samplePng();
    NoteNode* top = f.add(nullptr, 1, nkNotebook, u"Part");
    f.addRich(top, 2, u"Same", sampleRichPage());
    f.addRich(top, 3, u"Same", pageWithText(u"to the other", "quillbox://id.2#middle", "here"));
    f.addRich(nullptr, 4, u"../../<img src=x onerror=alert(1)>",
              pageWithText(u"</p><script>alert(2)</script>", "quillbox://go.same"));
    NoteNode* secret = f.addRich(nullptr, 5, u"Secret", pageWithText(u"hidden words"));
    secret->record.changeRare().Password = ScramblePassword("open");
    f.addRich(nullptr, 6, u"Link to secret", pageWithText(u"secret", "quillbox://id.5"));
    NoteNode* broken = f.add(nullptr, 7, nkRichText, u"Broken");
    // Packed content whose zlib stream ends early: nothing of it can be read.
    const RichPage lost = pageWithText(u"lost words");
    std::vector<uint8_t> packed = TCompAlgo_Zip().Pack(writeRvf(lost.document, &lost.styles));
    packed.resize(packed.size() / 2);
    broken->record.ContentFormat = kContentPackedRvf;
    broken->record.ContentStream = std::move(packed);
    TBookmarkRecord mark;
    mark.NoteId = 3;
    mark.Name = "Mark <b>";
    f.book.bookmarks.push_back(mark);
    return std::move(f.book);
}

class TempFolder {
public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("qb-convert-" + std::to_string(getpid()) + "-" + std::to_string(++made_))) {
        fs::remove_all(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    static inline int made_ = 0;
    fs::path path_;
};

TEST(BookSite, HostileBookBecomesASiteWhoseLinksAllResolve) {
    const Book book = hostileBook();
    TempFolder out;
    FolderOutput folder(out.path());
    const ConvertReport report = convertBook(book, {}, nullptr, folder);

    test::expectLinksResolve(out.path());
    // Two notes of one title keep two pages.
    EXPECT_TRUE(fs::exists(out.path() / "same.html"));
    EXPECT_TRUE(fs::exists(out.path() / "same-2.html"));
    EXPECT_NE(test::readFile(out.path() / "same-2.html").find("href=\"same.html#cp-middle\""),
              std::string::npos);
    // Nothing escaped the folder or took a name from the hostile title.
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find_first_of("<>\"' "), std::string::npos) << name;
        EXPECT_EQ(test::readFile(entry.path()).find("<script>alert"), std::string::npos) << name;
    }
    EXPECT_NE(test::readFile(out.path() / "index.html").find("Guide &lt;script&gt;"),
              std::string::npos);

    // The protected note is left out and links to it are plain text; the broken note is
    // skipped with its reason, and the rest is written.
    EXPECT_FALSE(fs::exists(out.path() / "secret.html"));
    EXPECT_EQ(test::readFile(out.path() / "link-to-secret.html").find("<a href=\"secret"),
              std::string::npos);
    std::set<int32_t> skipped;
    for (const auto& s : report.skipped) skipped.insert(s.noteId);
    EXPECT_EQ(skipped, (std::set<int32_t>{5, 7}));
    EXPECT_EQ(report.notesWritten, 5);
    const std::string index = test::readFile(out.path() / "search-index.js");
    EXPECT_EQ(index.find("hidden"), std::string::npos);
    EXPECT_NE(index.find("[\"same-2.html\",\"Same\",[\"other\",\"the\",\"to\"]]"),
              std::string::npos);
    EXPECT_NE(test::readFile(out.path() / "bookmarks.html").find("Mark &lt;b&gt;"),
              std::string::npos);
}

TEST(BookSite, ThePasswordOpensProtectedNotes) {
    const Book book = hostileBook();
    TempFolder out;
    FolderOutput folder(out.path());
    ConvertOptions options;
    options.notePassword = "open";
    const ConvertReport report = convertBook(book, options, nullptr, folder);
    EXPECT_TRUE(fs::exists(out.path() / "secret.html"));
    EXPECT_NE(test::readFile(out.path() / "link-to-secret.html").find("<a href=\"secret.html\""),
              std::string::npos);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].noteId, 7);
}

TEST(BookSite, EpubPackageListsEveryFileAndThePagesInTreeOrder) {
    const Book book = hostileBook();
    TempFolder out;
    FolderOutput folder(out.path());
    ConvertOptions options;
    options.format = SiteFormat::Epub;
    options.modified = "2026-01-01T00:00:00Z";
    convertBook(book, options, nullptr, folder);
    const std::string opf = test::readFile(out.path() / "content.opf");
    EXPECT_EQ(test::xmlFault(opf), "");
    EXPECT_EQ(test::readFile(out.path() / "mimetype"), "application/epub+zip");
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), out.path()).string();
        if (name == "mimetype" || name.starts_with("META-INF") || name == "content.opf" ||
            name == "toc.ncx")
            continue;
        EXPECT_NE(opf.find("href=\"" + name + "\""), std::string::npos) << name;
    }
    // The spine reads the title page, the pages in the order of the contents, then the
    // bookmarks.
    std::map<std::string, std::string> hrefOf;
    const std::regex item("<item id=\"([^\"]+)\" href=\"([^\"]+)\"");
    for (std::sregex_iterator i(opf.begin(), opf.end(), item), end; i != end; ++i)
        EXPECT_TRUE(hrefOf.emplace((*i)[1], (*i)[2]).second) << (*i)[1];
    std::vector<std::string> spine;
    const std::regex itemref("<itemref idref=\"([^\"]+)\"/>");
    for (std::sregex_iterator i(opf.begin(), opf.end(), itemref), end; i != end; ++i)
        spine.push_back(hrefOf[(*i)[1]]);
    std::vector<std::string> contents;
    const std::string nav = test::readFile(out.path() / "nav.xhtml");
    const std::regex link("<a href=\"([^\"]+)\"");
    for (std::sregex_iterator i(nav.begin(), nav.end(), link), end; i != end; ++i)
        contents.push_back((*i)[1]);
    contents.push_back("bookmarks.xhtml");
    EXPECT_EQ(spine, contents);
    EXPECT_EQ(contents.size(), 8u);  // the title page, six notes, the bookmarks
    // The logo is the cover.
    EXPECT_NE(opf.find("href=\"pictures/cover.png\" media-type=\"image/png\" "
                       "properties=\"cover-image\""),
              std::string::npos);
    EXPECT_NE(test::readFile(out.path() / "index.xhtml").find("<img src=\"pictures/cover.png\""),
              std::string::npos);
    EXPECT_FALSE(fs::exists(out.path() / "search.html"));
    test::expectLinksResolve(out.path());
    // The identifier is the same for every conversion of the book.
    const std::string id = opf.substr(opf.find("urn:uuid:"), 45);
    TempFolder again;
    FolderOutput second(again.path() / "x");
    convertBook(book, options, nullptr, second);
    EXPECT_NE(test::readFile(again.path() / "x" / "content.opf").find(id), std::string::npos);
}

}  // namespace
}  // namespace qb::convert
