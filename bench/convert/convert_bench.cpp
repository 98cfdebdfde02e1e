// Converting a 20,000-note book to a site: notes per second against the plain-text export
// of the same notes written to the same number of files, and the peak memory a conversion
// adds to the open book against what the book itself holds. Pages, the search index and the
// title page's contents are written as they are made; what stays is a few dozen bytes per
// note (page names and link targets), so the memory added barely grows with the notes: the
// growth from the small book to the large one, per note, is held against the book's own
// size per note.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_figure.h"
#include "convert/book_site.h"
#include "convert/folder_output.h"
#include "convert/zip_output.h"
#include "core/code_page.h"
#include "richtext/note_content.h"
#include "richtext/rvf_writer.h"
#include "richtext/text_export.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kNotes = 20000;
constexpr int kSmallNotes = 5000;
constexpr int kChapter = 100;

// A page of a few styled paragraphs with a link to the next page, as books hold them.
std::vector<uint8_t> pageContent(int id) {
    using namespace qb::rich;
    StyleSheet styles = StyleSheet::pageDefaults();
    Document doc;
    static const char16_t* const words[] = {u"the ", u"reader ", u"book ",  u"notes ", u"page ",
                                            u"and ", u"of ",     u"links ", u"tree ",  u"zoom "};
    for (int p = 0; p < 8; ++p) {
        std::u16string text;
        for (int w = 0; w < 60; ++w) text += words[(id * 7 + p * 3 + w) % 10];
        Item& item = doc.append(TextRun{text});
        item.styleNo = p % 3;
        item.paraNo = p % 2;
    }
    Item& link = doc.append(TextRun{u"next"});
    link.styleNo = 4;
    link.setTag("quillbox://id." + std::to_string(id + 1));
    return writeRvf(doc, &styles);
}

qb::Book makeBook(int notes) {
    qb::Book book;
    book.version = 40;
    book.properties.Title = "Benchmark";
    qb::NoteNode* chapter = nullptr;
    for (int i = 0; i < notes; ++i) {
        const bool isChapter = i % kChapter == 0;
        qb::NoteNode* node = book.notes.append(isChapter ? nullptr : chapter);
        if (isChapter) chapter = node;
        node->record.NoteId = i;
        node->record.Name = u"Note " + qb::utf8ToUtf16(std::to_string(i));
        node->record.ContentStream = pageContent(i);
    }
    return book;
}

long kilobytesOf(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Forgets the peak so far, so that the next reading is the peak of what follows.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

fs::path scratch(const std::string& name) {
    const fs::path path = fs::temp_directory_path() / ("qb-bench-convert-" + name);
    fs::remove_all(path);
    return path;
}

struct Run {
    double seconds = 0;
    long addedKilobytes = 0;  // peak resident memory over what the open book held
};

Run convertToSite(const qb::Book& book, qb::convert::SiteFormat format) {
    const bool epub = format == qb::convert::SiteFormat::Epub;
    const fs::path out = scratch(epub ? "book.epub" : "site");
    const long before = kilobytesOf("VmRSS:");
    resetPeak();
    const auto start = Clock::now();
    qb::convert::ConvertOptions options;
    options.format = format;
    qb::convert::ConvertReport report;
    if (epub) {
        qb::convert::ZipOutput zip(out.string());
        report = qb::convert::convertBook(book, options, nullptr, zip);
        zip.finish();
    } else {
        qb::convert::FolderOutput folder(out);
        report = qb::convert::convertBook(book, options, nullptr, folder);
        folder.finish();
    }
    Run run{std::chrono::duration<double>(Clock::now() - start).count(),
            kilobytesOf("VmHWM:") - before};
    if (report.notesWritten != static_cast<int>(book.notes.size()))
        std::fprintf(stderr, "only %d notes written\n", report.notesWritten);
    fs::remove_all(out);
    return run;
}

// The baseline: each note read and written as plain text, one file per note.
double exportPlainText(const qb::Book& book) {
    const fs::path out = scratch("text");
    fs::create_directories(out);
    const auto start = Clock::now();
    book.notes.forEach([&](const qb::NoteNode& node) {
        const auto page = qb::rich::loadPage(node.record.ContentFormat, node.record.ContentStream.load());
        std::ofstream(out / (std::to_string(node.record.NoteId) + ".txt"))
            << qb::utf16ToUtf8(qb::rich::plainText(page.document));
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    fs::remove_all(out);
    return seconds;
}

// Memory added per note from the small book to the large one.
double grownBytesPerNote(const Run& small, const Run& large) {
    return static_cast<double>(large.addedKilobytes - small.addedKilobytes) * 1024.0 /
           (kNotes - kSmallNotes);
}

std::string bytes(double count) {
    return std::to_string(static_cast<long>(count + (count < 0 ? -0.5 : 0.5))) + " B";
}

std::string perSecond(double notes, double seconds) {
    return std::to_string(static_cast<long>(notes / seconds)) + " notes/s";
}

}  // namespace

int main() {
    using qb::bench::printFigure;
    const qb::Book small = makeBook(kSmallNotes);
    const Run smallRun = convertToSite(small, qb::convert::SiteFormat::Html);
    const long withSmall = kilobytesOf("VmRSS:");
    const qb::Book book = makeBook(kNotes);
    const long bookKilobytes = kilobytesOf("VmRSS:") - withSmall;
    const Run run = convertToSite(book, qb::convert::SiteFormat::Html);
    const double text = exportPlainText(book);
    std::printf("converted %d notes in %.2f s (plain text: %.2f s)\n", kNotes, run.seconds, text);
    printFigure("convert to site", perSecond(kNotes, run.seconds), perSecond(kNotes, text),
                text / run.seconds, "> 0.1");
    std::printf(
        "memory added: %ld KB for %d notes, %ld KB for %d notes; the %d-note book: %ld KB\n",
        smallRun.addedKilobytes, kSmallNotes, run.addedKilobytes, kNotes, kNotes, bookKilobytes);
    printFigure(
        "convert: memory added", qb::bench::megabytes(run.addedKilobytes / 1024.0),
        qb::bench::megabytes(bookKilobytes / 1024.0) + " book",
        static_cast<double>(run.addedKilobytes) / static_cast<double>(std::max(1L, bookKilobytes)),
        "< 0.5");
    // Under 2% of what the book holds per note: about 100 bytes, or 1.5 MB from 5,000 notes
    // to 20,000, which leaves room for the page-sized steps resident memory is counted in.
    const double grown = grownBytesPerNote(smallRun, run);
    const double bookBytesPerNote = static_cast<double>(bookKilobytes) * 1024.0 / kNotes;
    printFigure("convert: memory per note beyond the book", bytes(grown) + "/note",
                bytes(bookBytesPerNote) + "/note book", grown / bookBytesPerNote, "< 0.02");
    // An archive's directory, at its end, lists every entry, and libzip keeps its record
    // of each entry (about 300 bytes of heap, its name included) until the archive is
    // written; the entries themselves wait on disk. Those records are what the EPUB adds
    // to the site's growth, so its bound is the site's plus that.
    const Run smallEpub = convertToSite(small, qb::convert::SiteFormat::Epub);
    const Run epub = convertToSite(book, qb::convert::SiteFormat::Epub);
    std::printf("EPUB: %.2f s; memory added: %ld KB for %d notes, %ld KB for %d notes\n",
                epub.seconds, smallEpub.addedKilobytes, kSmallNotes, epub.addedKilobytes, kNotes);
    const double epubGrown = grownBytesPerNote(smallEpub, epub);
    printFigure("convert to EPUB: memory per note beyond the book", bytes(epubGrown) + "/note",
                bytes(bookBytesPerNote) + "/note book", epubGrown / bookBytesPerNote, "< 0.08");
    return 0;
}
