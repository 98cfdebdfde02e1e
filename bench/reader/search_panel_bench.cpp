// From the query to the first result row shown in the Search tab, for a two-word query
// over a generated book of 5 million words: with the word index (lexicon search) and
// without it (the scan search on its thread). The scan is set against the time it takes
// to read every note's text once on one thread, its baseline. Wall-clock times.
// QB_BENCH_NOTES changes the number of notes (2000 of 2500 words by default).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_figure.h"
#include "document/reader_document.h"
#include "generated_book.h"
#include "reader/main_reader_form.h"
#include "reader/search_panel.h"
#include "reader/search_results_view.h"
#include "search/lexicon_builder.h"
#include "search/lexicon_search.h"
#include "search/rich_text_content.h"
#include "search_timing.h"

using namespace qb;
using qb::bench::seconds;
using qb::bench::timeSearch;
using qb::bench::Timing;

namespace {

const int kNotes = std::getenv("QB_BENCH_NOTES") ? std::atoi(std::getenv("QB_BENCH_NOTES")) : 2000;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("generating %d notes of %d words...\n", kNotes,
                bench::GeneratedBook::kWordsPerNote);
    const bench::GeneratedBook generated(kNotes, "qb_search_panel_bench.qbp");
    const double megabytes = static_cast<double>(generated.contentBytes) / 1e6;
    const QString query = generated.commonPair();

    TMainReaderForm form({generated.path});
    // The scan search alone: no index is built beside it (word_index_cache_bench does).
    form.searchPanel()->useWordIndexCache(std::nullopt);
    form.resize(900, 700);
    form.show();
    QApplication::processEvents();
    form.selectNavigatorTab(2);
    QApplication::processEvents();
    const Book& book = *form.document()->book();

    search::RichTextContentReader reader;
    QElapsedTimer t;
    t.start();
    book.notes.forEach([&](const NoteNode& n) { (void)reader.plainText(n.record); });
    const double readOnce = seconds(t);
    std::printf("reading every note once: %.2f s, %.1f MB/s (%.1f MB of RTF)\n\n", readOnce,
                megabytes / readOnce, megabytes);

    const Timing scan = timeSearch(form, query);
    std::printf(
        "scan search \"%s\": first row %.1f ms, all %d rows %.2f s, %.1f MB/s, "
        "%.2f x reading once\n",
        query.toUtf8().constData(), scan.firstRow * 1e3, scan.rows, scan.allRows,
        megabytes / scan.allRows, scan.allRows / readOnce);
    bench::printFigure("scan search, all rows of a two-word query",
                       bench::milliseconds(scan.allRows),
                       "reading every note once " + bench::milliseconds(readOnce),
                       scan.allRows / readOnce, "<= 1.0");
    std::printf("peak resident memory so far: %.1f MB\n",
                static_cast<double>(bench::peakKilobytes()) / 1024);

    t.start();
    if (!search::buildLexicon(form.searchPanel()->lexicon(), book.notes, form.document()->gate(),
                              reader))
        return 1;
    std::printf("word index built in %.2f s\n", seconds(t));
    t.start();
    const auto rows = search::LexiconSearch(form.searchPanel()->lexicon(), query.toStdU16String(),
                                            search::noteLabelsOf(book.notes));
    const double queryOnly = seconds(t);
    const Timing indexed = timeSearch(form, query);
    std::printf(
        "lexicon search \"%s\": first row %.1f ms (the query alone %.1f ms), all %d rows "
        "and the first note open %.1f ms\n",
        query.toUtf8().constData(), indexed.firstRow * 1e3, queryOnly * 1e3, indexed.rows,
        indexed.allRows * 1e3);
    if (!rows) return 1;
    return 0;
}
