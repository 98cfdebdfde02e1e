// The background word index of a book without index files, on a generated book of about
// 200 MB of rich text: the first search (the scan search serves while the index is built
// beside it), the searches after it (from the index), and the book opened again (its
// index from the cache). Wall-clock times, set against reading every note once on one
// thread; the window's longest pause while the index is built shows whether it stayed
// responsive. QB_BENCH_MB sets the size of the book's rich text.
#include <sys/resource.h>
#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_figure.h"
#include "document/reader_document.h"
#include "generated_book.h"
#include "platform/user_folders.h"
#include "search/rich_text_content.h"
#include "search/word_index_cache.h"
#include "search_timing.h"

using namespace qb;
using qb::bench::seconds;
using qb::bench::timeSearch;
using qb::bench::Timing;

namespace {

// Seconds of processor time the whole process used so far, on every thread: on a busy
// machine it tells the work done apart from the waiting.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// About what one generated note takes.
constexpr double kBytesPerNote = 19800;

// The longest time the window's thread went without running its timer.
class PauseMeter : public QObject {
public:
    PauseMeter() {
        timer_.setInterval(kTickMs);
        connect(&timer_, &QTimer::timeout, this, [this] {
            longest_ = std::max(longest_, seconds(sinceTick_));
            sinceTick_.start();
        });
    }
    void start() {
        longest_ = 0;
        sinceTick_.start();
        timer_.start();
    }
    // Seconds beyond the timer's own interval.
    double stop() {
        timer_.stop();
        return std::max(0.0, longest_ - kTickMs / 1000.0);
    }

private:
    static constexpr int kTickMs = 10;
    QTimer timer_;
    QElapsedTimer sinceTick_;
    double longest_ = 0;
};

// Runs the window's events until the background index is ready.
void waitForIndex(QSignalSpy& ready) {
    while (ready.isEmpty()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void openWindow(TMainReaderForm& form) {
    form.resize(900, 700);
    form.show();
    QApplication::processEvents();  // the deferred start: no index files beside the program
    form.selectNavigatorTab(2);
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int wantedMB = std::getenv("QB_BENCH_MB") ? std::atoi(std::getenv("QB_BENCH_MB")) : 200;
    const int notes = static_cast<int>(wantedMB * 1e6 / kBytesPerNote);
    std::printf("generating %d notes of %d words...\n", notes, bench::GeneratedBook::kWordsPerNote);
    const bench::GeneratedBook generated(notes, "qb_word_index_cache_bench.qbp");
    const double megabytes = static_cast<double>(generated.contentBytes) / 1e6;
    const QString query = generated.commonPair();
    const QString laterQueries[] = {
        query, QString::fromStdString(generated.vocabulary[100] + " " + generated.vocabulary[300]),
        QString::fromStdString(generated.vocabulary[5000])};

    double readOnce = 0, readOnceCpu = 0;
    {
        TMainReaderForm reading({generated.path});
        search::RichTextContentReader reader;
        QElapsedTimer t;
        t.start();
        const double cpuBefore = processorSeconds();
        reading.document()->book()->notes.forEach(
            [&](const NoteNode& n) { (void)reader.plainText(n.record); });
        readOnce = seconds(t);
        readOnceCpu = processorSeconds() - cpuBefore;
    }
    std::printf("reading every note once: %.2f s (processor %.2f s), %.1f MB/s (%.1f MB of RTF)\n",
                readOnce, readOnceCpu, megabytes / readOnce, megabytes);

    TMainReaderForm form({generated.path});
    openWindow(form);
    QSignalSpy ready(form.searchPanel(), &TSearchPanel::wordIndexFinished);
    PauseMeter pauses;
    pauses.start();
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    const double cpuAtFirst = processorSeconds();
    const Timing first = timeSearch(form, query);
    const double pauseWithScan = pauses.stop();
    // Once the scan is done only the build runs beside the window.
    pauses.start();
    waitForIndex(ready);
    const double indexReady = seconds(sinceFirst);
    const double indexReadyCpu = processorSeconds() - cpuAtFirst;
    const double longestPause = pauses.stop();
    const bool indexServes = form.searchPanel()->cbShowInstantResults()->isChecked();
    std::printf(
        "first search \"%s\" (scan, index building): first row %.1f ms, all %d rows %.2f s; "
        "index ready after %.2f s (%s); longest pause of the window %.1f ms during the "
        "search, %.1f ms after it\n",
        query.toUtf8().constData(), first.firstRow * 1e3, first.rows, first.allRows, indexReady,
        ready.first().at(0).toString().toUtf8().constData(), pauseWithScan * 1e3,
        longestPause * 1e3);
    if (!indexServes) return 1;

    double slowestLater = 0;
    for (const QString& later : laterQueries) {
        const Timing t = timeSearch(form, later);
        slowestLater = std::max(slowestLater, t.allRows);
        std::printf("later search \"%s\" (index): all %d rows and the first note open %.1f ms\n",
                    later.toUtf8().constData(), t.rows, t.allRows * 1e3);
    }
    const search::WordIndexCache cache(
        (GetCacheFolder(kReaderDataFolder) + "word-index").toStdString(), 0);
    const double cachedMB = static_cast<double>(cache.bytesUsed()) / 1e6;
    std::printf("processor time from the first search to the index: %.2f s on all threads\n",
                indexReadyCpu);
    std::printf("cache: %.1f MB on disk for %.1f MB of RTF\n", cachedMB, megabytes);

    TMainReaderForm reopened({generated.path});
    openWindow(reopened);
    QSignalSpy fromCache(reopened.searchPanel(), &TSearchPanel::wordIndexFinished);
    QElapsedTimer sinceReopen;
    sinceReopen.start();
    const double cpuAtReopen = processorSeconds();
    timeSearch(reopened, query);
    waitForIndex(fromCache);
    const double cacheReady = seconds(sinceReopen);
    const double cacheReadyCpu = processorSeconds() - cpuAtReopen;
    const Timing afterReopen = timeSearch(reopened, query);
    std::printf("opened again: index ready %.2f s after the first search (%s); then %.1f ms\n",
                cacheReady, fromCache.first().at(0).toString().toUtf8().constData(),
                afterReopen.allRows * 1e3);

    using bench::milliseconds;
    bench::printFigure("first search, all rows (scan, index building)", milliseconds(first.allRows),
                       milliseconds(readOnce) + " reading once", first.allRows / readOnce,
                       "<= 2.5");
    bench::printFigure("first search, first row", milliseconds(first.firstRow),
                       milliseconds(readOnce) + " reading once", first.firstRow / readOnce,
                       "<= 0.05");
    bench::printFigure("index ready after the first search", milliseconds(indexReady),
                       milliseconds(readOnce) + " reading once", indexReady / readOnce, "<= 6");
    bench::printFigure("processor time, first search and index build", milliseconds(indexReadyCpu),
                       milliseconds(readOnceCpu) + " reading once", indexReadyCpu / readOnceCpu,
                       "<= 6");
    bench::printFigure("processor time, opened again: index from the cache",
                       milliseconds(cacheReadyCpu), milliseconds(indexReadyCpu) + " building",
                       cacheReadyCpu / indexReadyCpu, "<= 0.25");
    bench::printFigure("longest window pause, scan and build", milliseconds(pauseWithScan),
                       "100 ms", pauseWithScan / 0.1, "<= 1");
    bench::printFigure("longest window pause, build alone", milliseconds(longestPause), "100 ms",
                       longestPause / 0.1, "<= 1");
    bench::printFigure("later search, slowest (index)", milliseconds(slowestLater),
                       milliseconds(first.allRows) + " first search", slowestLater / first.allRows,
                       "<= 0.05");
    bench::printFigure("opened again: index from the cache", milliseconds(cacheReady),
                       milliseconds(indexReady) + " building", cacheReady / indexReady, "<= 0.25");
    bench::printFigure("cache size", bench::megabytes(cachedMB),
                       bench::megabytes(megabytes) + " RTF", cachedMB / megabytes, "<= 1");
    return 0;
}
