// A whole book written as a site: pages for the notes that may be read, links that lead
// to files and ids that exist, and nothing a hostile book can inject.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "book/packed_stream.h"
#include "book/password.h"
#include "convert/book_site.h"
#include "convert/folder_output.h"
#include "convert/memory_output.h"
#include "convert/site_check.h"
#include "core/code_page.h"
#include "core/error.h"
#include "private_folder.h"
#include "richtext/control_fixtures.h"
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

// The site of `book` in a folder of its own under `out`.
fs::path writeSite(const Book& book, const ConvertOptions& options, const test::PrivateFolder& out,
                   ConvertReport* report = nullptr) {
    const fs::path site = out.path() / "site";
    FolderOutput folder(site);
    const ConvertReport made = convertBook(book, options, nullptr, folder);
    folder.finish();
    if (report) *report = made;
    return site;
}

TEST(BookSite, HostileBookBecomesASiteWhoseLinksAllResolve) {
    const Book book = hostileBook();
    test::PrivateFolder folder;
    ConvertReport report;
    const fs::path out = writeSite(book, {}, folder, &report);

    test::expectLinksResolve(out);
    // Two notes of one title keep two pages.
    EXPECT_TRUE(fs::exists(out / "same.html"));
    EXPECT_TRUE(fs::exists(out / "same-2.html"));
    EXPECT_NE(test::readFile(out / "same-2.html").find("href=\"same.html#cp-middle\""),
              std::string::npos);
    // Nothing escaped the folder or took a name from the hostile title.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find_first_of("<>\"' "), std::string::npos) << name;
        EXPECT_EQ(test::readFile(entry.path()).find("<script>alert"), std::string::npos) << name;
    }
    EXPECT_NE(test::readFile(out / "index.html").find("Guide &lt;script&gt;"), std::string::npos);

    // The protected note is left out and links to it are plain text; the broken note is
    // skipped with its reason, and the rest is written.
    EXPECT_FALSE(fs::exists(out / "secret.html"));
    EXPECT_EQ(test::readFile(out / "link-to-secret.html").find("<a href=\"secret"),
              std::string::npos);
    std::set<int32_t> skipped;
    for (const auto& s : report.skipped) skipped.insert(s.noteId);
    EXPECT_EQ(skipped, (std::set<int32_t>{5, 7}));
    EXPECT_EQ(report.notesWritten, 5);
    const std::string index = test::readFile(out / "search-index.js");
    EXPECT_EQ(index.find("hidden"), std::string::npos);
    EXPECT_NE(index.find("[\"same-2.html\",\"Same\",[\"other\",\"the\",\"to\"]]"),
              std::string::npos);
    EXPECT_NE(test::readFile(out / "bookmarks.html").find("Mark &lt;b&gt;"), std::string::npos);
}

TEST(BookSite, ThePasswordOpensProtectedNotes) {
    const Book book = hostileBook();
    test::PrivateFolder folder;
    ConvertOptions options;
    options.notePassword = "open";
    ConvertReport report;
    const fs::path out = writeSite(book, options, folder, &report);
    EXPECT_TRUE(fs::exists(out / "secret.html"));
    EXPECT_NE(test::readFile(out / "link-to-secret.html").find("<a href=\"secret.html\""),
              std::string::npos);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].noteId, 7);
}

TEST(BookSite, EpubPackageListsEveryFileAndThePagesInTreeOrder) {
    const Book book = hostileBook();
    test::PrivateFolder folder;
    ConvertOptions options;
    options.format = SiteFormat::Epub;
    options.modified = "2026-01-01T00:00:00Z";
    const fs::path out = writeSite(book, options, folder);
    const std::string opf = test::readFile(out / "content.opf");
    EXPECT_EQ(test::xmlFault(opf), "");
    EXPECT_EQ(test::readFile(out / "mimetype"), "application/epub+zip");
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), out).string();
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
    const std::string nav = test::readFile(out / "nav.xhtml");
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
    EXPECT_NE(test::readFile(out / "index.xhtml").find("<img src=\"pictures/cover.png\""),
              std::string::npos);
    EXPECT_FALSE(fs::exists(out / "search.html"));
    test::expectLinksResolve(out);
    // The identifier is the same for every conversion of the book.
    const std::string id = opf.substr(opf.find("urn:uuid:"), 45);
    test::PrivateFolder again;
    EXPECT_NE(test::readFile(writeSite(book, options, again) / "content.opf").find(id),
              std::string::npos);
}

// Draws each note and control as a picture that says what it is, so that a picture
// written over another's shows.
struct LabellingArtist : NoteArtist {
    std::optional<WebFile> webPicture(std::string_view, std::span<const uint8_t>) override {
        return std::nullopt;
    }
    std::optional<WebFile> drawNote(const Book&, const NoteNode& node, Diagnostics&) override {
        return WebFile{"<svg>note " + utf16ToUtf8(node.record.Name) + "</svg>", "svg",
                       "image/svg+xml"};
    }
    std::optional<WebFile> drawControl(const rich::Control&, Diagnostics&) override {
        return WebFile{"<svg>control</svg>", "svg", "image/svg+xml"};
    }
};

// Keeps every file written once; a second write to a path is a fault of the converter.
struct WriteOnceOutput : test::MemoryOutput {
    void write(const std::string& path, std::string_view bytes) override {
        EXPECT_EQ(files.count(path), 0u) << path << " written twice";
        MemoryOutput::write(path, bytes);
    }
};

// A page "Part" with a drawing in it, and a notebook "Part 1": both want "part-1" for art.
Book bookOfLikeNamedArt() {
    Fixture f;
    rich::Document page = test::textDocument(u"A drawing ");
    page.append(std::make_unique<rich::Control>(test::storedControl(
                    "TKaruDTP", {{"Width", test::Value::integerValue(60), -1}})))
        .startsParagraph = false;
    f.add(nullptr, 1, nkRichText, u"Part")->record.ContentStream = writeRvf(page, nullptr);
    f.add(nullptr, 2, nkNotebook, u"Part 1");
    return std::move(f.book);
}

TEST(BookSite, ArtOfLikeNamedNotesKeepsFilesOfItsOwn) {
    const Book book = bookOfLikeNamedArt();
    LabellingArtist artist;
    for (SiteFormat format : {SiteFormat::Html, SiteFormat::Epub}) {
        SCOPED_TRACE(format == SiteFormat::Html ? "html" : "epub");
        ConvertOptions options;
        options.format = format;
        WriteOnceOutput output;
        const ConvertReport report = convertBook(book, options, &artist, output);
        EXPECT_TRUE(report.skipped.empty());
        const std::string extension = format == SiteFormat::Html ? ".html" : ".xhtml";
        const std::string part = output.files["part" + extension];
        const std::string notebook = output.files["part-1" + extension];
        const std::regex picture("<img[^>]* src=\"([^\"]+)\"");
        std::smatch partArt, notebookArt;
        ASSERT_TRUE(std::regex_search(part, partArt, picture));
        ASSERT_TRUE(std::regex_search(notebook, notebookArt, picture));
        EXPECT_EQ(output.files[partArt[1]], "<svg>control</svg>");
        EXPECT_EQ(output.files[notebookArt[1]], "<svg>note Part 1</svg>");
    }
}

TEST(BookSite, AnOutputThatFailsEndsTheConversion) {
    // Not a note that cannot be read: the rest of the book cannot be written either.
    struct ArtFails : test::MemoryOutput {
        void write(const std::string& path, std::string_view bytes) override {
            if (path.starts_with("art/")) throw Error(ErrorCode::Io, -1, "disk full");
            MemoryOutput::write(path, bytes);
        }
    };
    LabellingArtist artist;
    ArtFails output;
    EXPECT_THROW(convertBook(bookOfLikeNamedArt(), {}, &artist, output), Error);
}

// The contents column takes the navigator's colours; a system colour is the one it names,
// never the bytes of its value read as red, green and blue.
TEST(BookSite, ContentsColumnResolvesSystemColours) {
    struct Row {
        const char* name;
        uint32_t text, background;
        const char* expected;
    };
    const Row rows[] = {
        {"window text on window", 0x80000008, 0x80000005, "color:#000000;background:#ffffff"},
        {"rich text's system flag", 0xFF000012, 0xFF000018, "color:#000000;background:#ffffe1"},
        {"plain colours", 0x000000FF, 0x00C0FFFF, "color:#ff0000;background:#ffffc0"},
        {"highlight", 0x8000000E, 0x8000000D, "color:#ffffff;background:#0a246a"},
        {"undefined system colours fall back", 0x80000019, 0x800000FF,
         "color:#000000;background:#ffffff"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.addRich(nullptr, 1, u"Page", pageWithText(u"words"));
        f.book.navigatorFont.Color = static_cast<int32_t>(row.text);
        f.book.navigatorFont.BackColor = static_cast<int32_t>(row.background);
        test::MemoryOutput output;
        convertBook(f.book, {}, nullptr, output);
        EXPECT_NE(output.files.at("style.css").find(row.expected), std::string::npos)
            << output.files.at("style.css");
    }
}

TEST(BookSite, CharactersXmlForbidsNeverReachTheMarkup) {
    Fixture f;
    f.book.properties.Title = "Title\x01";
    f.book.properties.Author = "Author\x1F";
    NoteNode* node = f.add(nullptr, 1, nkRichText, u"Name \uFFFE\uFFFF\x01\xD800 end");
    node->record.ContentFormat = kContentRtf;
    const std::string rtf = "{\\rtf1 a\\u-2 b\\u-1 c\\u-10240 d\\u1 e\\par}";
    node->record.ContentStream.assign(rtf.begin(), rtf.end());
    TBookmarkRecord mark;
    mark.NoteId = 1;
    mark.Name = "Mark\x02";
    f.book.bookmarks.push_back(mark);
    for (SiteFormat format : {SiteFormat::Html, SiteFormat::Epub}) {
        SCOPED_TRACE(format == SiteFormat::Html ? "html" : "epub");
        ConvertOptions options;
        options.format = format;
        test::MemoryOutput output;
        convertBook(f.book, options, nullptr, output);
        for (const auto& [path, bytes] : output.files) {
            if (path.ends_with(".js")) continue;  // script, where JSON escapes do the work
            SCOPED_TRACE(path);
            EXPECT_EQ(test::forbiddenCharacterAt(bytes), std::string_view::npos);
            if (path.ends_with("html")) {
                EXPECT_EQ(test::xmlFault(bytes.substr(bytes.find("<html"))), "");
            }
        }
        EXPECT_NE(
            output.files["name-end" + std::string(format == SiteFormat::Html ? ".html" : ".xhtml")]
                .find("Name \xEF\xBF\xBD end"),
            std::string::npos);
    }
}

}  // namespace
}  // namespace qb::convert
