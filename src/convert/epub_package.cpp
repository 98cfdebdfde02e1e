/*
 * Builds the XML that turns a set of pages into an EPUB, escaping the caller's text on its way in.
 * PackageDocument is fed while the book is written: its constructor leaves the manifest open, each
 * added file appends one line, and finish() closes the manifest and derives the spine from the
 * page count alone. The two contents documents instead walk the note tree recursively, sharing one
 * text buffer that is emptied into the sink as it fills. They leave closing that sink to their
 * caller, whereas finish() closes its own stream.
 */
#include "convert/epub_package.h"

#include <cstdio>
#include <functional>

#include "convert/markup.h"
#include "core/code_page.h"

namespace qb::convert {
namespace {

using Nodes = std::vector<std::unique_ptr<NoteNode>>;

// Calls `enter` for every planned note among `nodes`, in order, and passes the children
// of notes left out to the same level.
void forEachPlanned(const SitePlan& plan, const Nodes& nodes,
                    const std::function<void(const NoteNode&, std::string_view)>& enter) {
    for (const auto& node : nodes) {
        if (const std::optional<std::string_view> file = plan.fileOf(*node))
            enter(*node, *file);
        else
            forEachPlanned(plan, node->children(), enter);
    }
}

// Looks past notes left out to their descendants, just as forEachPlanned does, so it answers true
// exactly when that walk would produce an entry. navItems relies on this to avoid an empty <ol>,
// which a navigation document may not hold.
bool hasPlanned(const SitePlan& plan, const Nodes& nodes) {
    for (const auto& node : nodes)
        if (plan.fileOf(*node) || hasPlanned(plan, node->children())) return true;
    return false;
}

// Hands what `out` has gathered to `sink` once it fills a piece.
void flushWhenFull(std::string& out, FileStream& sink) {
    // The size is tested after text is added, so the buffer can exceed a piece by the last entry.
    // Callers must append what remains at the end themselves.
    if (out.size() < kStreamPiece) return;
    sink.append(out);
    out.clear();
}

void navItems(const SitePlan& plan, const Nodes& nodes, std::string& out, FileStream& sink) {
    forEachPlanned(plan, nodes, [&](const NoteNode& node, std::string_view file) {
        out += "<li><a href=\"" + escaped(file) + "\">" + escaped(shownName(node)) + "</a>";
        if (hasPlanned(plan, node.children())) {
            out += "\n<ol>\n";
            // The nested call may flush the opening <li> of this note before its end tag is made.
            // That does no harm, since text is only ever added at the end.
            navItems(plan, node.children(), out, sink);
            out += "</ol>\n";
        }
        out += "</li>\n";
        flushWhenFull(out, sink);
    });
}

void navPoints(const SitePlan& plan, const Nodes& nodes, int& order, std::string& out,
               FileStream& sink) {
    forEachPlanned(plan, nodes, [&](const NoteNode& node, std::string_view file) {
        // Counted before the children are visited, so a parent precedes them: a first note with
        // one child gives np-2 and np-3, and the next note np-4.
        const std::string n = std::to_string(++order);
        out += "<navPoint id=\"np-" + n + "\" playOrder=\"" + n + "\"><navLabel><text>" +
               escaped(shownName(node)) + "</text></navLabel><content src=\"" + escaped(file) +
               "\"/>\n";
        navPoints(plan, node.children(), order, out, sink);
        out += "</navPoint>\n";
        flushWhenFull(out, sink);
    });
}

uint64_t fnv1a(std::string_view bytes, uint64_t hash) {
    // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits where char is
    // signed. Passing the previous result as `hash` continues it over further text.
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return hash;
}

}  // namespace

std::string containerXml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
           "<rootfiles><rootfile full-path=\"" +
           std::string(kPackagePath) +
           "\" media-type=\"application/oebps-package+xml\"/></rootfiles>\n</container>\n";
}

PackageDocument::PackageDocument(std::unique_ptr<FileStream> out, const EpubMetadata& m, bool cover)
    : out_(std::move(out)) {
    std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
        "unique-identifier=\"book-id\">\n"
        "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "<dc:identifier id=\"book-id\">" +
        escaped(m.identifier) + "</dc:identifier>\n<dc:title>" +
        escaped(m.title.empty() ? std::string("Untitled") : m.title) +
        "</dc:title>\n<dc:language>und</dc:language>\n";
    if (!m.author.empty()) head += "<dc:creator>" + escaped(m.author) + "</dc:creator>\n";
    if (!m.rights.empty()) head += "<dc:rights>" + escaped(m.rights) + "</dc:rights>\n";
    head += "<meta property=\"dcterms:modified\">" + escaped(m.modified) + "</meta>\n";
    // The content must equal the id that addFile gives the file with the "cover-image" property.
    if (cover) head += "<meta name=\"cover\" content=\"cover\"/>\n";
    out_->append(head + "</metadata>\n<manifest>\n");
}

void PackageDocument::addFile(std::string_view path, std::string_view mediaType,
                              std::string_view properties) {
    // The cover takes a fixed id and leaves the counter alone, so other files still run i1, i2,
    // i3. A second cover-image would repeat the id, which XML forbids.
    item(properties == "cover-image" ? "cover" : "i" + std::to_string(++files_), path, mediaType,
         properties);
}

void PackageDocument::addPage(std::string_view path) {
    // The separate "p" series has no gaps, which lets finish() name every page without a list of
    // them.
    item("p" + std::to_string(++pages_), path, kXhtml, {});
}

void PackageDocument::item(std::string_view id, std::string_view path, std::string_view mediaType,
                           std::string_view properties) {
    std::string line = "<item id=\"" + std::string(id) + "\" href=\"" + escaped(path) +
                       "\" media-type=\"" + escaped(mediaType) + "\"";
    if (!properties.empty()) line += " properties=\"" + escaped(properties) + "\"";
    out_->append(line + "/>\n");
}

// Call it once, after the last file and page: the manifest ends here and the stream is closed.
void PackageDocument::finish() {
    std::string out =
        "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
        "</manifest>\n<spine toc=\"ncx\">\n";
    // Rebuilds the ids addPage gave out: with pages_ at 3 the spine refers to p1, p2 and p3.
    for (size_t page = 1; page <= pages_; ++page) {
        out += "<itemref idref=\"p" + std::to_string(page) + "\"/>\n";
        flushWhenFull(out, *out_);
    }
    out_->append(out + "</spine>\n</package>\n");
    out_->close();
}

void writeNavigationDocument(const Book& book, const SitePlan& plan, const std::string& title,
                             FileStream& sink) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
        "xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
        "<head><meta charset=\"utf-8\"/><title>" +
        escaped(title) +
        "</title></head>\n<body>\n<nav epub:type=\"toc\" id=\"toc\">\n<h1>Contents</h1>\n"
        "<ol>\n<li><a href=\"index.xhtml\">" +
        escaped(title.empty() ? std::string("Title page") : title) + "</a></li>\n";
    navItems(plan, book.notes.topLevel(), out, sink);
    sink.append(out + "</ol>\n</nav>\n</body>\n</html>\n");
}

void writeNcxDocument(const Book& book, const SitePlan& plan, const EpubMetadata& m,
                      FileStream& sink) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
        "<head><meta name=\"dtb:uid\" content=\"" +
        escaped(m.identifier) + "\"/></head>\n<docTitle><text>" + escaped(m.title) +
        "</text></docTitle>\n<navMap>\n"
        "<navPoint id=\"np-0\" playOrder=\"1\"><navLabel><text>" +
        escaped(m.title.empty() ? std::string("Title page") : m.title) +
        "</text></navLabel><content src=\"index.xhtml\"/></navPoint>\n";
    // The title page has already used playOrder 1, and navPoints increments before use, so the
    // first note gets 2.
    int order = 1;
    navPoints(plan, book.notes.topLevel(), order, out, sink);
    sink.append(out + "</navMap>\n</ncx>\n");
}

std::string bookIdentifier(const Book& book) {
    uint64_t a = 0xCBF29CE484222325ull, b = 0x84222325CBF29CE4ull;
    auto add = [&](std::string_view bytes) {
        a = fnv1a(bytes, a);
        // Changing b before each piece makes the boundaries count: "ab" then "c" and "a" then "bc"
        // leave the same a, but feed b differently. An empty title or author still alters b.
        b = fnv1a(bytes, b ^ 0x9E3779B97F4A7C15ull);
    };
    add(book.properties.Title);
    add(book.properties.Author);
    // Ids and names enter in the order of the walk, so renaming, adding or reordering notes
    // changes the identifier.
    book.notes.forEach([&](const NoteNode& node) {
        add(std::to_string(node.record.NoteId));
        add(utf16ToUtf8(node.record.Name));
    });
    // Version 5 and the RFC 4122 variant mark it as a name-based identifier.
    a = (a & ~0xF000ull) | 0x5000ull;
    // Sets the top two bits to 10, so the fourth group starts with 8, 9, a or b.
    b = (b & ~(0xC000000000000000ull)) | 0x8000000000000000ull;
    // The text takes 32 hex digits and 4 hyphens, 36 characters and a terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return "urn:uuid:" + std::string(text);
}

}  // namespace qb::convert
