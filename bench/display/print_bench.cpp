// Printing to PDF: a large rich-text note and a chapter of 200 notes, against Qt's own
// QTextDocument::print of the same text; and the peak memory of a chapter, which must not
// grow with the number of notes since they are laid out one at a time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_figure.h"
#include "book/book.h"
#include "core/code_page.h"
#include "display/note_print_job.h"
#include "richtext/qt/rich_text_document.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"
#include "richtext/text_export.h"

namespace {

// Both chapter benchmarks and the memory report start from this count: the report prints 200 notes
// and 200 / 4 = 50 notes, the sizes its row labels name in words, so a change here must be carried
// into those labels.
constexpr int kChapterNotes = 200;
constexpr size_t kChapterNoteBytes = 4 * 1024;
constexpr size_t kLargeNoteBytes = 1024 * 1024;

// Created on first use and deleted with its folder at program exit. Each process gets a folder of
// its own, so the child runs that measure memory never write to the parent's bench.pdf.
QTemporaryDir& outputDir() {
    static QTemporaryDir dir;
    return dir;
}

// The job and Qt's baseline both set their printers up here, so the two sides differ only in who
// lays out and paints. Each print goes to the same file name and replaces the one before.
void toPdf(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outputDir().filePath("bench.pdf"));
    qb::preparePrinter(printer);
}

// Built once and then shared, so the note the job prints and the plain text Qt prints come from
// the same page.
const qb::rich::RichPage& largePage() {
    static const qb::rich::RichPage page = qb::rich::largeRichPage(kLargeNoteBytes);
    return page;
}

// A book of a notebook with `notes` rich-text notes under it, each a few kilobytes of RVF.
qb::Book chapter(int notes) {
    // The page is written to RVF once and every note gets the same bytes, so chapters of 50 and
    // 200 notes differ in their number of notes, not in what a note holds.
    const qb::rich::RichPage page = qb::rich::largeRichPage(kChapterNoteBytes);
    const qb::SharedBytes content(qb::rich::writeRvf(page.document, &page.styles));
    qb::Book book;
    qb::NoteTree& tree = book.notes;
    // The notebook is the only top-level note, which is why callers can reach the whole chapter
    // through `notes.first()`.
    qb::NoteNode* top = tree.append(nullptr);
    top->record.Kind = qb::nkNotebook;
    top->record.Name = u"Chapter";
    for (int i = 0; i < notes; ++i) {
        qb::NoteNode* n = tree.append(top);
        n->record.NoteId = i + 1;
        n->record.Name = u"Note " + qb::utf8ToUtf16(std::to_string(i + 1));
        n->record.Kind = qb::nkRichText;
        n->record.ContentStream = content;
    }
    return book;
}

// The same text as one plain document, printed by Qt.
void printPlainText(benchmark::State& state, const std::u16string& text) {
    // Converted before the loop, so the time covers setting up the printer, filling the document,
    // laying it out and printing it.
    const QString plain = QString::fromStdU16String(text);
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer);
        QTextDocument doc;
        doc.setPlainText(plain);
        doc.print(&printer);
    }
}

int printJob(const qb::NotePrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer);
    return job.print(printer, {}).printedPages;
}

void BM_QtPrintLargeText(benchmark::State& state) {
    printPlainText(state, qb::rich::plainText(largePage().document));
}

void BM_PrintLargeNote(benchmark::State& state) {
    int pages = 0;
    for (auto _ : state) {
        // The page is handed straight to the job, so an empty book is enough here.
        const qb::Book none;
        qb::NotePrintJob job(none);
        job.addPage(largePage());
        pages = printJob(job);
    }
    state.counters["pages"] = pages;
}

void BM_QtPrintChapterText(benchmark::State& state) {
    const qb::rich::RichPage page = qb::rich::largeRichPage(kChapterNoteBytes);
    const std::u16string one = qb::rich::plainText(page.document);
    std::u16string all;
    // The baseline is one continuous text: a single note's text joined 200 times, without the note
    // names.
    for (int i = 0; i < kChapterNotes; ++i) all += one;
    printPlainText(state, all);
}

void BM_PrintChapter(benchmark::State& state) {
    // The book is made outside the loop; collecting the chapter into a job and printing it are
    // both timed.
    const qb::Book book = chapter(kChapterNotes);
    int pages = 0;
    for (auto _ : state) {
        qb::NotePrintJob job(book);
        job.addChapter(*book.notes.first());
        pages = printJob(job);
    }
    state.counters["pages"] = pages;
    // The library multiplies the value by the iterations and divides by the time: 100 pages in
    // each of 10 iterations over 5 s give 200 pages/s.
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}

// These function names are the keys main looks up in the reporter. After a rename the lookup finds
// nothing and the row is left out without an error.
BENCHMARK(BM_QtPrintLargeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintLargeNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPrintChapterText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintChapter)->Unit(benchmark::kMillisecond);

// Run as a fresh program: how far the peak resident size rose while printing a
// chapter of `notes` notes (the notes' book data made beforehand).
int measurePeakChild(int argc, char** argv, int notes) {
    QApplication app(argc, argv);
    const qb::Book book = chapter(notes);
    qb::NotePrintJob job(book);
    job.addChapter(*book.notes.first());
    // Read once the application, book and job exist, so their memory is not counted. The peak
    // never falls by itself, so the difference is what printing added on top.
    const long before = qb::bench::peakKilobytes();
    const int pages = printJob(job);
    std::printf("%ld %d\n", qb::bench::peakKilobytes() - before, pages);
    return 0;
}

long peakGrowth(int notes, int& pages) {
    // The process id is spelled out because popen runs the command through a shell, where
    // /proc/self would mean the shell and not this program.
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --measure-peak " + std::to_string(notes);
    std::FILE* child = popen(command.c_str(), "r");
    long grownKb = -1;
    // Both numbers must arrive. A partial read may already have stored the first one, so the
    // growth is set back to -1 to mark the failure.
    if (!child || std::fscanf(child, "%ld %d", &grownKb, &pages) != 2) grownKb = -1;
    // Waits for the child to end, so the two measurements run one after the other.
    if (child) pclose(child);
    return grownKb;
}

void reportPeakMemory() {
    int fewPages = 0, manyPages = 0;
    const long few = peakGrowth(kChapterNotes / 4, fewPages);
    const long many = peakGrowth(kChapterNotes, manyPages);
    const double fewMb = static_cast<double>(few) / 1024;
    const double manyMb = static_cast<double>(many) / 1024;
    std::printf("peak memory printing %d notes (%d pages): %.1f MB; %d notes (%d pages): %.1f MB\n",
                kChapterNotes, manyPages, manyMb, kChapterNotes / 4, fewPages, fewMb);
    // The extra 1 MB on each side keeps tiny growths from giving wild ratios: 0.3 MB against 0.1
    // MB gives 1.3 / 1.1 = 1.18, not 3.
    qb::bench::printFigure("peak memory printing a 200-note chapter", qb::bench::megabytes(manyMb),
                           "50 notes " + qb::bench::megabytes(fewMb), (manyMb + 1) / (fewMb + 1),
                           "<= 1.2");
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before anything else, since the child makes its own QApplication and a process can
    // hold only one.
    if (argc == 3 && std::string(argv[1]) == "--measure-peak")
        return measurePeakChild(argc, argv, std::stoi(argv[2]));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qb::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    // A benchmark filter can leave either result out, and indexing the map would then add a zero,
    // so both are checked first. A ratio of 900 ms to 450 ms prints as 2.00.
    if (s.count("BM_PrintLargeNote") && s.count("BM_QtPrintLargeText"))
        qb::bench::printFigure(
            "print a 1 MB rich-text note to PDF", qb::bench::milliseconds(s["BM_PrintLargeNote"]),
            "Qt prints its text " + qb::bench::milliseconds(s["BM_QtPrintLargeText"]),
            s["BM_PrintLargeNote"] / s["BM_QtPrintLargeText"], "<= 3");
    if (s.count("BM_PrintChapter") && s.count("BM_QtPrintChapterText"))
        qb::bench::printFigure(
            "print a 200-note chapter to PDF", qb::bench::milliseconds(s["BM_PrintChapter"]),
            "Qt prints its text " + qb::bench::milliseconds(s["BM_QtPrintChapterText"]),
            s["BM_PrintChapter"] / s["BM_QtPrintChapterText"], "<= 3");
    reportPeakMemory();
    return 0;
}
