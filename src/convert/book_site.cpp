#include "convert/book_site.h"

#include "book/password.h"
#include "convert/bounded_output.h"
#include "convert/contents_tree.h"
#include "convert/convert_limits.h"
#include "convert/css_classes.h"
#include "convert/epub_package.h"
#include "convert/markup.h"
#include "convert/page_frame.h"
#include "convert/picture_files.h"
#include "convert/rich_html.h"
#include "convert/search_index.h"
#include "convert/site_links.h"
#include "convert/site_plan.h"
#include "core/code_page.h"
#include "core/error.h"
#include "richtext/note_content.h"
#include "richtext/text_export.h"

namespace qb::convert {
namespace {

class BookConverter {
public:
    BookConverter(const Book& book, const ConvertOptions& options, NoteArtist* artist,
                  SiteOutput& output)
        : book_(book),
          options_(options),
          artist_(artist),
          output_(output),
          epub_(options.format == SiteFormat::Epub),
          extension_(epub_ ? ".xhtml" : ".html"),
          logo_(logoPicture()),
          metadata_(epub_ ? epubMetadata() : EpubMetadata{}),
          package_(startPackage()),
          plan_(book, extension_, [this](const NoteNode& node) { return readable(node); }),
          pictures_(output, artist, package_.get()) {}

    ConvertReport run() {
        if (epub_) {
            output_.write("mimetype", kEpubMimetype);
            output_.write("META-INF/container.xml", containerXml());
        }
        writeFile("style.css",
                  siteStyleSheet(navigatorColor(book_.navigatorFont.Color, "#000000"),
                                 navigatorColor(book_.navigatorFont.BackColor, "#ffffff")),
                  "text/css");
        // An EPUB's spine lists its pages in the order they are written: the title page
        // comes first.
        titlePage();
        if (!epub_) search_.emplace(output_.create("search-index.js"));
        size_t done = 0;
        book_.notes.forEach([&](const NoteNode& node) {
            note(node);
            if (options_.progress) options_.progress(++done, book_.notes.size());
        });
        bookmarksPage();
        if (epub_)
            finishPackage();
        else
            searchPages();
        report_.pictures = pictures_.count();
        return std::move(report_);
    }

private:
    const Book& book_;
    const ConvertOptions& options_;
    NoteArtist* artist_;
    SiteOutput& output_;
    bool epub_;
    std::string extension_;
    std::optional<WebFile> logo_;
    EpubMetadata metadata_;                     // an EPUB's
    std::unique_ptr<PackageDocument> package_;  // an EPUB's
    SitePlan plan_;
    PictureFiles pictures_;
    std::optional<SearchIndex> search_;  // the site's, written as pages are
    ConvertReport report_;

    bool readable(const NoteNode& node) const {
        const TNoteRecord& note = node.record;
        return !note.hasPassword() ||
               (options_.notePassword &&
                PasswordMatches(*options_.notePassword, note.rare().Password));
    }

    static std::string navigatorColor(int32_t color, const std::string& fallback) {
        std::string css = cssColor(color);
        return css.empty() ? fallback : css;
    }

    std::string title() const {
        return book_.properties.Title.empty() ? options_.untitled
                                              : ansiToUtf8(book_.properties.Title);
    }

    std::optional<WebFile> logoPicture() const {
        if (book_.logoPicture.empty()) return std::nullopt;
        return webPictureOf("TBitmap", book_.logoPicture, artist_);
    }

    EpubMetadata epubMetadata() const {
        return {bookIdentifier(book_), title(), ansiToUtf8(book_.properties.Author),
                ansiToUtf8(book_.properties.Copyright), options_.modified};
    }

    std::unique_ptr<PackageDocument> startPackage() {
        if (!epub_) return nullptr;
        return std::make_unique<PackageDocument>(output_.create(kPackagePath), metadata_,
                                                 logo_.has_value());
    }

    void writeFile(const std::string& path, const std::string& bytes, const char* mediaType) {
        output_.write(path, bytes);
        if (package_) package_->addFile(path, mediaType);
    }

    // A page read in turn: an EPUB's spine lists it.
    void writePage(const std::string& path, const std::string& bytes) {
        output_.write(path, bytes);
        if (package_) package_->addPage(path);
    }

    void skip(const NoteNode& node, std::string reason) {
        report_.skipped.push_back(
            {node.record.NoteId, utf16ToUtf8(node.record.Name), std::move(reason)});
    }

    void note(const NoteNode& node) {
        const std::optional<std::string_view> planned = plan_.fileOf(node);
        if (!planned) {
            skip(node, "protected by a password");
            return;
        }
        const std::string file(*planned);
        PageFrame frame;
        frame.title = utf16ToUtf8(shownName(node));
        frame.epub = epub_;
        try {
            frame.body = body(node, file, frame.pageStyles);
            ++report_.notesWritten;
        } catch (const std::exception& e) {
            // A damaged note keeps its page, so that links and contents still lead somewhere.
            // An output that failed here fails that page too, which ends the conversion.
            skip(node, e.what());
            frame.body = "<p>This note could not be converted.</p>\n";
        }
        if (!epub_)
            frame.contents = contentsTree(book_, plan_, &node,
                                          book_.notes.size() <= limits::kWholeContentsNotes);
        writePage(file, framedPage(frame));
    }

    std::string body(const NoteNode& node, const std::string& file, std::string& pageStyles) {
        const TNoteRecord& note = node.record;
        if (note.Kind == nkRichText) return richTextBody(node, file, pageStyles);
        std::string body = "<h1>" + escaped(note.Name) + "</h1>\n";
        if (auto art = drawing(node, file))
            body +=
                "<p><img src=\"" + escaped(*art) + "\" alt=\"" + escaped(note.Name) + "\"/></p>\n";
        if (note.Kind == nkNotebook) body += childList(node);
        return body;
    }

    std::string richTextBody(const NoteNode& node, const std::string& file,
                             std::string& pageStyles) {
        const TNoteRecord& note = node.record;
        rich::RichPage page = rich::loadPage(note.ContentFormat, note.ContentStream.load());
        // A page read in part keeps what was read; one of which nothing could be read is
        // skipped, with the reason.
        if (page.document.items.empty() && !page.diagnostics.empty())
            throw Error(ErrorCode::Inconsistent, page.diagnostics.front().offset,
                        page.diagnostics.front().message);
        for (const auto& d : page.diagnostics)
            report_.warnings.push_back({d.code, d.message, d.offset, note.NoteId});
        CssClasses classes;
        RichHtmlLinks links{
            [this](const std::string& target) { return siteHref(plan_, target); },
            [this, &note](const rich::Picture& picture) -> std::optional<std::string> {
                if (!picture.bodySaved || picture.data.empty()) return std::nullopt;
                std::string path = pictures_.add(picture.className, picture.data);
                if (path.empty()) {
                    report_.warnings.push_back(
                        {ErrorCode::Unsupported,
                         "a picture of class " + picture.className + " could not be converted", -1,
                         note.NoteId});
                    return std::nullopt;
                }
                return path;
            },
            [this, &note, &file, drawn = 0](const rich::Control& control) mutable {
                return controlArt(control, note.NoteId,
                                  artPath(file, "_" + std::to_string(++drawn)));
            }};
        std::string body = richHtml(page.document, page.styles, links, classes);
        pageStyles = classes.styleSheet();
        if (page.document.background)
            if (std::string color = cssColor(page.document.background->color); !color.empty())
                pageStyles += "main{background:" + color + "}\n";
        if (search_) search_->addPage(file, note.Name, rich::plainText(page.document));
        return body;
    }

    // Where the art of the page `file` goes, before its extension. Page names never hold
    // '_', so the art of a page's controls ("_1", "_2", ...) never takes the name of the
    // art of another note.
    std::string artPath(const std::string& file, const std::string& suffix) const {
        return "art/" + file.substr(0, file.size() - extension_.size()) + suffix;
    }

    std::optional<std::string> writeArt(const std::optional<WebFile>& art, std::string path) {
        if (!art) return std::nullopt;
        path += "." + art->extension;
        pictures_.write(path, *art);
        return path;
    }

    std::optional<std::string> drawing(const NoteNode& node, const std::string& file) {
        if (!artist_) return std::nullopt;
        Diagnostics problems;
        std::optional<WebFile> art = artist_->drawNote(book_, node, problems);
        report_.warnings.insert(report_.warnings.end(), problems.begin(), problems.end());
        return writeArt(art, artPath(file, ""));
    }

    std::optional<std::string> controlArt(const rich::Control& control, int32_t noteId,
                                          std::string path) {
        if (!artist_) return std::nullopt;
        Diagnostics problems;
        std::optional<WebFile> art = artist_->drawControl(control, problems);
        for (Diagnostic& d : problems) {
            d.noteId = noteId;
            report_.warnings.push_back(std::move(d));
        }
        return writeArt(art, std::move(path));
    }

    std::string childList(const NoteNode& node) {
        std::string list = "<ul>\n";
        for (const auto& child : node.children()) {
            const std::optional<std::string_view> file = plan_.fileOf(*child);
            const std::string name = escaped(shownName(*child));
            list += file ? "<li><a href=\"" + escaped(*file) + "\">" + name + "</a></li>\n"
                         : "<li>" + name + "</li>\n";
        }
        return list + "</ul>\n";
    }

    void titlePage() {
        PageFrame frame;
        frame.title = title();
        frame.epub = epub_;
        std::string& body = frame.body;
        if (auto logo = logoFile())
            body += "<p><img src=\"" + escaped(*logo) + "\" alt=\"\"/></p>\n";
        body += "<h1>" + escaped(title()) + "</h1>\n";
        if (!book_.properties.Author.empty())
            body +=
                "<p class=\"author\">" + escaped(ansiToUtf8(book_.properties.Author)) + "</p>\n";
        if (!book_.properties.Copyright.empty())
            body += "<p class=\"copyright\">" + escaped(ansiToUtf8(book_.properties.Copyright)) +
                    "</p>\n";
        if (epub_) {
            writePage("index" + extension_, framedPage(frame));
            return;
        }
        body += "<h2>Contents</h2>\n";
        std::unique_ptr<FileStream> page = output_.create("index.html");
        page->append(framedPageStart(frame));
        page->append(body);
        writeWholeContents(book_, plan_, *page);
        page->append(framedPageEnd(frame));
        page->close();
    }

    std::optional<std::string> logoFile() {
        if (!logo_) return std::nullopt;
        const std::string path = "pictures/cover." + logo_->extension;
        pictures_.write(path, *logo_, epub_ ? "cover-image" : "");
        return path;
    }

    void bookmarksPage() {
        PageFrame frame;
        frame.title = "Bookmarks";
        frame.epub = epub_;
        frame.body = "<h1>Bookmarks</h1>\n" +
                     bookmarkList("Bookmarks of the book", book_.bookmarks) +
                     bookmarkList("Your bookmarks", options_.userBookmarks);
        if (!epub_) frame.contents = contentsTree(book_, plan_, nullptr, false);
        writePage("bookmarks" + extension_, framedPage(frame));
    }

    std::string bookmarkList(const char* heading, const std::vector<TBookmarkRecord>& rows) {
        std::string list;
        for (const TBookmarkRecord& row : rows) {
            const NoteNode* node = plan_.findRichTextNote(row.NoteId);
            const std::optional<std::string_view> file = node ? plan_.fileOf(*node) : std::nullopt;
            const std::string name = escaped(ansiToUtf8(row.Name));
            list += file ? "<li><a href=\"" + escaped(*file) + "\">" + name + "</a></li>\n"
                         : "<li>" + name + "</li>\n";
        }
        if (list.empty()) return {};
        return "<h2>" + std::string(heading) + "</h2>\n<ul>\n" + list + "</ul>\n";
    }

    void searchPages() {
        PageFrame frame;
        frame.title = "Search";
        frame.body = searchPageBody();
        frame.contents = contentsTree(book_, plan_, nullptr, false);
        frame.script = "search.js";
        output_.write("search.html", framedPage(frame));
        search_->finish();
        output_.write("search.js", searchScript());
    }

    void finishPackage() {
        std::unique_ptr<FileStream> nav = output_.create("nav.xhtml");
        writeNavigationDocument(book_, plan_, title(), *nav);
        nav->close();
        package_->addFile("nav.xhtml", kXhtml, "nav");
        std::unique_ptr<FileStream> ncx = output_.create("toc.ncx");
        writeNcxDocument(book_, plan_, metadata_, *ncx);
        ncx->close();
        package_->finish();
    }
};

}  // namespace

ConvertReport convertBook(const Book& book, const ConvertOptions& options, NoteArtist* artist,
                          SiteOutput& output) {
    BoundedOutput bounded(output, options.maxOutputBytes, options.outputLimitNote);
    return BookConverter(book, options, artist, bounded).run();
}

}  // namespace qb::convert
