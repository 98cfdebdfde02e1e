// Start-up to the first painted window, for the sample-sized book and a 200 MB book of
// 20,000 notes, and the time to show a 1 MB rich-text note after a click until its first
// screen is painted, in the light and the dark reading theme, and to switch that note to
// the dark theme. Baselines in the same run: an empty main window shown and painted,
// reading the 200 MB book once (cat into a pipe), and the note's text shown as plain text
// in a bare QTextBrowser.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <cstdio>
#include <map>
#include <string>

#include "bench_figure.h"
#include "book_of_pages.h"
#include "document/reader_document.h"
#include "reader/main_reader_form.h"
#include "reader/navigator_view.h"
#include "richtext/note_content.h"
#include "richtext/text_export.h"

namespace qb {
namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

std::string bigRtf(size_t bytes) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 ";
    const std::string paragraph =
        "The reader shows every note of the book as the writer made it, with \\b bold\\b0 "
        "and \\i italic\\i0  words in between.\\par ";
    while (rtf.size() < bytes) rtf += paragraph;
    return rtf + "}";
}

// A book of `notes` rich-text notes of `noteBytes` each; written once per shape.
QString writeBook(const char* name, int notes, size_t noteBytes) {
    const QString path = folder().filePath(name);
    if (QFile::exists(path)) return path;
    const std::string rtf = bigRtf(noteBytes);
    bench::writeBookOfPages(path.toStdString(), notes,
                            SharedBytes(std::vector<uint8_t>(rtf.begin(), rtf.end())), kContentRtf);
    return path;
}

void paintNow(QWidget& w) {
    w.show();
    w.grab();  // renders the whole window once, as the first paint does
    QApplication::processEvents();
}

void BM_EmptyWindowBaseline(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow w;
        w.resize(800, 600);
        paintNow(w);
    }
}

void startReader(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        TMainReaderForm form({path, "-nosplash"});
        form.resize(800, 600);
        paintNow(form);
    }
}

void BM_StartSampleSizedBook(benchmark::State& state) {
    startReader(state, writeBook("small.qbp", 12, 2000));
}

// The pages of the large books, alone.
QString oneNoteBook() {
    return writeBook("one.qbp", 1, 10 << 10);
}

QString largeBook() {
    return writeBook("large.qbp", 20000, 10 << 10);
}

QString hugeBook() {
    return writeBook("huge.qbp", 200000, 10 << 10);
}

void BM_StartOneNoteBook(benchmark::State& state) {
    startReader(state, oneNoteBook());
}

void BM_Start200MBBook(benchmark::State& state) {
    startReader(state, largeBook());
}

void BM_Start2GBBook(benchmark::State& state) {
    startReader(state, hugeBook());
}

// The least any start can cost: the book's bytes read once, through a pipe.
void BM_CatLargeBookIntoPipe(benchmark::State& state) {
    const std::string command = "cat '" + largeBook().toStdString() + "'";
    std::vector<char> chunk(1 << 16);
    for (auto _ : state) {
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) state.SkipWithError("cannot start cat");
        while (pipe && std::fread(chunk.data(), 1, chunk.size(), pipe) > 0) {
        }
        if (pipe) pclose(pipe);
    }
}

// The text the note shows, paragraphs and all; the RTF source would be one paragraph of a
// megabyte, which no view can lay out in parts.
QString noteText() {
    const std::string rtf = bigRtf(1 << 20);
    const rich::RichPage page = rich::loadPage(
        kContentRtf, std::span(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size()));
    return QString::fromStdU16String(rich::plainText(page.document));
}

void BM_PlainTextBaseline(benchmark::State& state) {
    const QString text = noteText();
    QTextBrowser view;
    view.resize(600, 500);
    view.show();
    for (auto _ : state) {
        view.setPlainText(text);
        view.grab();
    }
}

// Clicks between two 1 MB notes in the reading theme `theme`, each time until the first
// screen of the note is painted.
void showOneMegabyteNote(benchmark::State& state, ReadingTheme theme) {
    TMainReaderForm form({writeBook("notes.qbp", 2, 1 << 20)});
    form.chooseReadingTheme(theme, false);
    form.resize(800, 600);
    paintNow(form);
    NoteNode* a = form.document()->book()->notes.FindNoteById(1);
    NoteNode* b = form.document()->book()->notes.FindNoteById(2);
    bool toB = true;
    for (auto _ : state) {
        form.vst()->focusNode(toB ? b : a);
        form.grab();
        toB = !toB;
    }
}

void BM_ShowOneMegabyteNote(benchmark::State& state) {
    showOneMegabyteNote(state, ReadingTheme::Light);
}

void BM_ShowOneMegabyteNoteDark(benchmark::State& state) {
    showOneMegabyteNote(state, ReadingTheme::Dark);
}

// The 1 MB note open and painted, the theme switched from Light to Dark and the page
// painted again (each iteration switches back to Light outside the timing).
void BM_SwitchToDarkWithOneMegabyteNote(benchmark::State& state) {
    TMainReaderForm form({writeBook("notes.qbp", 2, 1 << 20)});
    form.resize(800, 600);
    paintNow(form);
    form.vst()->focusNode(form.document()->book()->notes.FindNoteById(1));
    form.grab();
    for (auto _ : state) {
        form.chooseReadingTheme(ReadingTheme::Dark, false);
        form.grab();
        state.PauseTiming();
        form.chooseReadingTheme(ReadingTheme::Light, false);
        form.grab();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_EmptyWindowBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartSampleSizedBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatLargeBookIntoPipe)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartOneNoteBook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Start200MBBook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainTextBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOneMegabyteNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOneMegabyteNoteDark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToDarkWithOneMegabyteNote)->Unit(benchmark::kMillisecond);

void printStartRatio(std::map<std::string, double>& s) {
    if (s.count("BM_Start200MBBook") && s.count("BM_CatLargeBookIntoPipe")) {
        const double start = s["BM_Start200MBBook"];
        const double cat = s["BM_CatLargeBookIntoPipe"];
        std::printf(
            "start on the 200 MB book: %.0f ms (goal under 400 ms) %s; %.2f x cat into a pipe\n",
            start * 1000, start < 0.4 ? "ok" : "OVER GOAL", start / cat);
        bench::printFigure("start on a 200 MB book of 20,000 notes, first note painted",
                           bench::milliseconds(start),
                           "cat into a pipe " + bench::milliseconds(cat), start / cat, "< 400 ms");
    }
    if (!s.count("BM_StartOneNoteBook")) return;
    const double one = s["BM_StartOneNoteBook"];
    const std::pair<const char*, const char*> rows[] = {
        {"BM_Start200MBBook",
         "start on a 200 MB book of 20,000 notes against a one-note book|<= 1.3"},
        {"BM_Start2GBBook", "start on a 2 GB book of 200,000 notes against a one-note book|<= 2"},
    };
    for (const auto& [name, row] : rows) {
        if (!s.count(name)) continue;
        const std::string figure(row);
        const size_t bar = figure.find('|');
        bench::printFigure(figure.substr(0, bar), bench::milliseconds(s[name]),
                           "one-note book " + bench::milliseconds(one), s[name] / one,
                           figure.substr(bar + 1));
    }
}

// Run as a fresh program: the reader started on `path` and its first note painted, then
// the resident memory it holds and the most it held, in kilobytes.
int measureStartMemory(int argc, char** argv) {
    QApplication app(argc, argv);
    TMainReaderForm form({QString::fromLocal8Bit(argv[2]), "-nosplash"});
    form.resize(800, 600);
    paintNow(form);
    std::printf("%ld %ld\n", bench::residentKilobytes(), bench::peakKilobytes());
    return 0;
}

// The resident memory of the reader started on `path` in a program of its own.
std::pair<double, double> startMemoryMegabytes(const QString& path) {
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --measure-start '" + path.toStdString() + "'";
    std::FILE* child = popen(command.c_str(), "r");
    long resident = -1, peak = -1;
    if (!child || std::fscanf(child, "%ld %ld", &resident, &peak) != 2) resident = peak = -1;
    if (child) pclose(child);
    return {resident / 1024.0, peak / 1024.0};
}

void printStartMemory(bool big) {
    const auto [oneResident, onePeak] = startMemoryMegabytes(oneNoteBook());
    std::printf("resident after start, one-note book: %.1f MB (peak %.1f MB)\n", oneResident,
                onePeak);
    const std::pair<const char*, QString (*)()> books[] = {
        {"200 MB book of 20,000 notes", largeBook}, {"2 GB book of 200,000 notes", hugeBook}};
    for (const auto& [name, book] : books) {
        if (!big && book == hugeBook) continue;
        const auto [resident, peak] = startMemoryMegabytes(book());
        std::printf("resident after start, %s: %.1f MB (peak %.1f MB)\n", name, resident, peak);
        bench::printFigure(std::string("resident memory after start on a ") + name,
                           bench::megabytes(resident),
                           "one-note book " + bench::megabytes(oneResident), resident / oneResident,
                           "<= one-note book + 100 MB");
    }
}

// One figure per benchmark that shows the 1 MB note, against the plain-text baseline.
void printBigNoteRatios(std::map<std::string, double>& s) {
    if (!s.count("BM_PlainTextBaseline")) return;
    const double plain = s["BM_PlainTextBaseline"];
    const std::pair<const char*, const char*> rows[] = {
        {"BM_ShowOneMegabyteNote", "open a 1 MB rich-text note, first screen painted"},
        {"BM_ShowOneMegabyteNoteDark",
         "open a 1 MB rich-text note in the Dark theme, first screen painted"},
        {"BM_SwitchToDarkWithOneMegabyteNote",
         "switch Light to Dark with a 1 MB note open, page painted"},
    };
    for (const auto& [name, figure] : rows) {
        if (!s.count(name)) continue;
        bench::printFigure(figure, bench::milliseconds(s[name]),
                           "QTextBrowser plain text " + bench::milliseconds(plain), s[name] / plain,
                           "< 100 ms");
    }
}

}  // namespace
}  // namespace qb

// --big-book adds the 2 GB book of 200,000 notes (written in a private temporary folder
// and removed at the end).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", qb::folder().path().toLocal8Bit());
    if (argc == 3 && std::string(argv[1]) == "--measure-start")
        return qb::measureStartMemory(argc, argv);
    const bool big = argc > 1 && std::string(argv[argc - 1]) == "--big-book";
    if (big) {
        --argc;
        benchmark::RegisterBenchmark("BM_Start2GBBook", qb::BM_Start2GBBook)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qb::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    qb::printStartRatio(reporter.seconds);
    qb::printStartMemory(big);
    qb::printBigNoteRatios(reporter.seconds);
    benchmark::Shutdown();
    return 0;
}
