// Start-up to the first painted window, for the sample-sized book and a 200 MB book of
// 20,000 notes, and the time to show a 1 MB rich-text note after a click until its first
// screen is painted, in the light and the dark reading theme, and to switch that note to
// the dark theme. Baselines in the same run: an empty main window shown and painted,
// reading the 200 MB book once (cat into a pipe), and the note's text shown as plain text
// in a bare QTextBrowser.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <cstdio>
#include <map>
#include <string>

#include "bench_figure.h"
#include "book/book_writer.h"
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
    Book book;
    book.version = 40;
    book.initialNoteId = 1;
    const std::string rtf = bigRtf(noteBytes);
    const SharedBytes content(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    for (int i = 0; i < notes; ++i) {
        NoteNode* n = book.notes.append(nullptr);
        n->record.NoteId = i + 1;
        n->record.Kind = nkRichText;
        n->record.Name = u"Note " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        n->record.ContentFormat = kContentRtf;
        n->record.ContentStream = content;
    }
    const std::vector<uint8_t> bytes = writeBookFile(book);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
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

QString largeBook() {
    return writeBook("large.qbp", 20000, 10 << 10);
}

void BM_Start200MBBook(benchmark::State& state) {
    startReader(state, largeBook());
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
BENCHMARK(BM_Start200MBBook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainTextBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOneMegabyteNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOneMegabyteNoteDark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToDarkWithOneMegabyteNote)->Unit(benchmark::kMillisecond);

void printStartRatio(std::map<std::string, double>& s) {
    if (!s.count("BM_Start200MBBook") || !s.count("BM_CatLargeBookIntoPipe")) return;
    const double start = s["BM_Start200MBBook"];
    const double cat = s["BM_CatLargeBookIntoPipe"];
    std::printf(
        "start on the 200 MB book: %.0f ms (goal under 400 ms) %s; %.2f x cat into a pipe\n",
        start * 1000, start < 0.4 ? "ok" : "OVER GOAL", start / cat);
    bench::printFigure("start on a 200 MB book of 20,000 notes, first note painted",
                       bench::milliseconds(start), "cat into a pipe " + bench::milliseconds(cat),
                       start / cat, "< 400 ms");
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", qb::folder().path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qb::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    qb::printStartRatio(reporter.seconds);
    qb::printBigNoteRatios(reporter.seconds);
    benchmark::Shutdown();
    return 0;
}
