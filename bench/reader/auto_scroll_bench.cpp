// What auto-scroll costs and how smoothly it moves: the real window at 1600x1200 on a
// long rich-text page, each speed for a few seconds. Reports the share of one core the
// process used while scrolling (against the same window left idle), the scroll steps per
// second, the largest step and the longest pause between two steps.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_figure.h"
#include "book/book_writer.h"
#include "display/auto_scroll.h"
#include "display/page_view.h"
#include "reader/main_reader_form.h"

using namespace qb;

namespace {

constexpr int kSecondsPerSpeed = 4;

// Builds a book whose single note holds 4000 RTF paragraphs and returns the path of the file,
// which main removes at the end.
QString writeLongPage() {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (int p = 0; p < 4000; ++p)
        rtf += "Paragraph " + std::to_string(p) +
               ": the reader scrolls this page by itself while the user reads along.\\par ";
    rtf += "}";
    Book book;
    book.version = 40;
    book.hasProperties = true;
    book.properties.switchEverythingOn();
    // Names the only note, so it has to equal the NoteId given to the record below.
    book.initialNoteId = 1;
    NoteNode* n = book.notes.append(nullptr);
    n->record.NoteId = 1;
    n->record.Kind = nkRichText;
    n->record.Name = u"Long page";
    n->record.ContentFormat = kContentRtf;
    n->record.ContentStream.assign(rtf.begin(), rtf.end());
    const QString path = QDir::temp().filePath("qb_auto_scroll_bench.qbp");
    const std::vector<uint8_t> bytes = writeBookFile(book);
    // The file is flushed and closed when f goes out of scope at the return, before main opens the
    // window on it.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Adds user and system time over all threads of the process, so a share worked out from it can
// exceed 1.0 when several threads are busy.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Run {
    double coreShare = 0;
    double stepsPerSecond = 0;
    int largestStep = 0;
    double longestPauseMs = 0;
};

// Runs the event loop for `seconds`, noting every move of the page.
Run watch(TMainReaderForm& form, double seconds) {
    QScrollBar* bar = form.rv()->verticalScrollBar();
    Run run;
    int steps = 0;
    // The first step is measured from where the bar stands now.
    int last = bar->value();
    QElapsedTimer clock;
    clock.start();
    qint64 lastStepAt = 0;
    // The lambda holds references to locals of this function while the bar lives on in the form,
    // hence the disconnect before returning.
    const auto connection = QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) {
        ++steps;
        run.largestStep = std::max(run.largestStep, std::abs(value - last));
        last = value;
        const qint64 now = clock.nsecsElapsed();
        // The first step has no step before it, so the wait leading up to it is not a pause. Steps
        // at 20, 36 and 60 ms give pauses of 16 and 24 ms, and 24 is kept; with fewer than two
        // steps the result stays 0.
        if (steps > 1)
            run.longestPauseMs =
                std::max(run.longestPauseMs, static_cast<double>(now - lastStepAt) / 1e6);
        lastStepAt = now;
    });
    const double cpuBefore = cpuSeconds();
    // The window's own event loop, which sleeps while nothing is due.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    // The timer may fire late, so the rates are divided by the time that really passed and not by
    // `seconds`. With 0.4 s of processor time over 4.0 s the share is 0.1.
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    run.coreShare = (cpuSeconds() - cpuBefore) / wall;
    run.stepsPerSecond = steps / wall;
    QObject::disconnect(connection);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    // Keeps a platform chosen in the environment and otherwise runs offscreen; QApplication reads
    // the variable when constructed, so it is set first.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString path = writeLongPage();
    TMainReaderForm form({path, "-nosplash"});
    form.resize(1600, 1200);
    form.show();
    // Handles the events that show() queued, so that they do not count towards the idle
    // measurement.
    QApplication::processEvents();

    const Run idle = watch(form, 2);
    std::printf("idle window: %.1f%% of a core\n", idle.coreShare * 100);
    for (const ScrollSpeed& speed : kScrollSpeeds) {
        // Each speed starts from the same place. The jump back happens before watch() connects to
        // the bar, so it is not counted as a step.
        form.rv()->scrollToPosition(0);
        form.autoScroll().TBItem3Click(speed.pixelsPerTick);
        const Run run = watch(form, kSecondsPerSpeed);
        // watch() has already disconnected, so nothing this call does to the bar enters the
        // figures.
        form.autoScroll().TBItem13Click();
        std::printf(
            "%-12s %5.1f%% of a core, %5.1f steps/s, largest step %d px, longest pause %.0f ms\n",
            speed.caption, run.coreShare * 100, run.stepsPerSecond, run.largestStep,
            run.longestPauseMs);
        // Adding 0.5 before the cast rounds to the nearest percent: a share of 0.126 becomes 13.1
        // and prints as 13%. The unrounded share is passed separately, next to its limit of 0.25.
        qb::bench::printFigure(
            std::string("auto-scroll ") + speed.caption + " CPU",
            std::to_string(static_cast<int>(run.coreShare * 100 + 0.5)) + "%",
            std::to_string(static_cast<int>(idle.coreShare * 100 + 0.5)) + "% idle", run.coreShare,
            "<= 0.25");
    }
    QFile::remove(path);
    return 0;
}
