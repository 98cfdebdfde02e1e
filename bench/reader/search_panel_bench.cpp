// From the query to the first result row shown in the Search tab, for a two-word query
// over a generated book of 5 million words: with the word index (lexicon search) and
// without it (the scan search on its thread). The scan is set against the time it takes
// to read every note's text once on one thread, its baseline. Wall-clock times.
// QB_BENCH_NOTES changes the number of notes (2000 of 2500 words by default).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench_figure.h"
#include "book/book_writer.h"
#include "document/reader_document.h"
#include "reader/main_reader_form.h"
#include "reader/search_panel.h"
#include "reader/search_results_view.h"
#include "search/lexicon_builder.h"
#include "search/lexicon_search.h"
#include "search/rich_text_content.h"

using namespace qb;

namespace {

const int kNotes = std::getenv("QB_BENCH_NOTES") ? std::atoi(std::getenv("QB_BENCH_NOTES")) : 2000;
constexpr int kWordsPerNote = 2500;
constexpr int kVocabulary = 20000;

// Words drawn with a Zipf law over a made-up vocabulary, so that a few are common.
std::string noteText(std::mt19937& random, const std::vector<std::string>& vocabulary,
                     const std::vector<double>& cumulative) {
    std::uniform_real_distribution<double> uniform(0, cumulative.back());
    std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (int w = 0; w < kWordsPerNote; ++w) {
        auto rank = std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random)) -
                    cumulative.begin();
        text += vocabulary[static_cast<size_t>(rank)];
        text += w % 12 == 11 ? ".\\par " : " ";
    }
    return text + "}";
}

QString writeBook(std::vector<std::string>& vocabulary, size_t& contentBytes) {
    std::mt19937 random(7);
    for (int i = 0; i < kVocabulary; ++i) {
        std::string word(4 + random() % 6, 'a');
        for (auto& c : word) c = static_cast<char>('a' + random() % 26);
        vocabulary.push_back(word);
    }
    std::vector<double> cumulative;
    double sum = 0;
    for (int rank = 0; rank < kVocabulary; ++rank) cumulative.push_back(sum += 1.0 / (rank + 1));
    Book book;
    book.version = 40;
    book.hasProperties = true;
    book.properties.switchEverythingOn();
    book.initialNoteId = 1;
    for (int i = 0; i < kNotes; ++i) {
        NoteNode* n = book.notes.append(nullptr);
        n->record.NoteId = i + 1;
        n->record.Kind = nkRichText;
        n->record.Name = u"Note " + QString::number(i + 1).toStdU16String();
        n->record.ContentFormat = kContentRtf;
        const std::string text = noteText(random, vocabulary, cumulative);
        n->record.ContentStream.assign(text.begin(), text.end());
        contentBytes += text.size();
    }
    const QString path = QDir::temp().filePath("qb_search_panel_bench.qbp");
    const std::vector<uint8_t> bytes = writeBookFile(book);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

struct Timing {
    double firstRow = 0, allRows = 0;
    int rows = 0;
};

// Notes the time the result list first paints a row.
class FirstRowPaint : public QObject {
public:
    FirstRowPaint(TSearchResultsView& list, const QElapsedTimer& clock)
        : list_(list), clock_(clock) {
        list.viewport()->installEventFilter(this);
    }
    double at = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && at < 0 && list_.noteRowCount() > 0)
            at = seconds(clock_);
        return false;
    }

private:
    TSearchResultsView& list_;
    const QElapsedTimer& clock_;
};

// Types the query and clicks Find; the first row counts once the list paints it, the
// whole search once the first row's note has opened.
Timing timeSearch(TMainReaderForm& form, const QString& query) {
    TSearchPanel& panel = *form.searchPanel();
    panel.cbAdvSearchFor()->setText(query);
    QSignalSpy finished(&panel, &TSearchPanel::searchFinished);
    Timing timing;
    QElapsedTimer t;
    t.start();
    FirstRowPaint firstRow(*panel.vstSearch(), t);
    // Waits in an event loop, as the window does, so that the waiting takes no core from
    // the search.
    QEventLoop loop;
    QObject::connect(&panel, &TSearchPanel::searchFinished, &loop, &QEventLoop::quit);
    panel.btnSearchClick();
    if (finished.isEmpty()) loop.exec();
    timing.allRows = seconds(t);
    timing.firstRow = firstRow.at;
    timing.rows = panel.vstSearch()->noteRowCount();
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("generating %d notes of %d words...\n", kNotes, kWordsPerNote);
    std::vector<std::string> vocabulary;
    size_t contentBytes = 0;
    const QString path = writeBook(vocabulary, contentBytes);
    const double megabytes = static_cast<double>(contentBytes) / 1e6;
    // The fifth and eighth most common words: in most notes, not in all.
    const QString query =
        QString::fromStdString(vocabulary[4]) + " " + QString::fromStdString(vocabulary[7]);

    TMainReaderForm form({path});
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
    QFile::remove(path);
    return 0;
}
