// The word index against SQLite FTS5 over the same plain texts, in the same run: index
// build time, query time for one, two and three common words, and the scan search's
// throughput. Prints times and ratios (ours / FTS5).
// The build is timed on the wall clock and in processor time; on a shared machine the
// processor time is the steadier figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_figure.h"
#include "core/code_page.h"
#include "search/lexicon_builder.h"
#include "search/lexicon_search.h"
#include "search/note_scores.h"
#include "search/scan_search.h"
#include "search/search_words.h"
#include "search/sql_statement.h"

using namespace qb;
using namespace qb::search;

namespace {

const int kNotes = std::getenv("QB_BENCH_NOTES") ? std::atoi(std::getenv("QB_BENCH_NOTES")) : 2000;
constexpr int kWordsPerNote = 2500;
constexpr int kVocabulary = 40000;

// Note contents are 8-bit plain text; words are separated by single spaces.
class PlainTextReader : public NoteContentReader {
public:
    void enumerateWords(const TNoteRecord& note,
                        const std::function<void(std::string_view)>& onWord) override {
        const SharedBytes content = note.ContentStream.load();
        std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
        while (!text.empty()) {
            size_t end = std::min(text.find(' '), text.size());
            if (end) onWord(text.substr(0, end));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    }
    std::u16string plainText(const TNoteRecord& note) override {
        const SharedBytes content = note.ContentStream.load();
        return decodeAnsi({reinterpret_cast<const char*>(content.data()), content.size()});
    }
};

// Words of 4 to 9 random letters drawn with a Zipf law, so that the first words of the
// vocabulary are common, as in real text.
class ZipfWords {
public:
    explicit ZipfWords(std::mt19937& random) {
        while (vocabulary_.size() < kVocabulary) {
            std::string word(4 + random() % 6, 'a');
            for (auto& c : word) c = static_cast<char>('a' + random() % 26);
            if (vocabulary_.empty() || random() % 3) word[0] = static_cast<char>(word[0] - 32);
            vocabulary_.push_back(word);
        }
        double sum = 0;
        for (int rank = 0; rank < kVocabulary; ++rank)
            cumulative_.push_back(sum += 1.0 / (rank + 1));
    }
    const std::string& draw(std::mt19937& random) const {
        std::uniform_real_distribution<double> uniform(0, cumulative_.back());
        auto rank = std::lower_bound(cumulative_.begin(), cumulative_.end(), uniform(random)) -
                    cumulative_.begin();
        return vocabulary_[static_cast<size_t>(rank)];
    }
    // Most common first.
    const std::string& ofRank(size_t rank) const { return vocabulary_[rank]; }

private:
    std::vector<std::string> vocabulary_;
    std::vector<double> cumulative_;
};

struct GeneratedBook {
    NoteTree tree;
    size_t textBytes = 0;
};

GeneratedBook generateBook(const ZipfWords& words, std::mt19937& random) {
    GeneratedBook book;
    for (int note = 1; note <= kNotes; ++note) {
        std::string text;
        for (int i = 0; i < kWordsPerNote; ++i) {
            text += words.draw(random);
            text += ' ';
        }
        NoteNode* node = book.tree.append(nullptr);
        node->record.NoteId = note;
        node->record.Name = u"Note " + decodeAnsi(std::to_string(note));
        node->record.ContentStream.assign(text.begin(), text.end());
        book.textBytes += text.size();
    }
    return book;
}

// Processor time of this process: the machine may be shared, and the work is on one
// thread, so this is the figure that does not depend on the neighbours.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double secondsOf(const std::function<void()>& work) {
    const double start = cpuSeconds();
    work();
    return cpuSeconds() - start;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

Timing timingOf(const std::function<void()>& work) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
            cpuSeconds() - cpuStart};
}

// The best of a few runs, so that a busy machine disturbs the figure less.
double bestSecondsOf(int runs, const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) best = std::min(best, secondsOf(work));
    return best;
}

Timing bestTimingOf(int runs, const std::function<void()>& work) {
    Timing best{1e9, 1e9};
    for (int i = 0; i < runs; ++i) {
        Timing run = timingOf(work);
        best = {std::min(best.wall, run.wall), std::min(best.cpu, run.cpu)};
    }
    return best;
}

// A book as large as a 2 GB one, 200,000 notes, indexed directly from drawn words
// without its text: the search reads only the word table and the per-note summaries, so
// what its time depends on is how many notes hold the query words. The queries take the
// most common words, which nearly every note holds.
// Each query word as the one whole word of the lexicon it names.
std::vector<std::vector<WordMatch>> wholeWordsOf(Lexicon& lexicon, const std::u16string& text) {
    std::vector<std::vector<WordMatch>> words;
    for (const auto& word : fillSearchWords(text))
        words.push_back({{*lexicon.findWordId(encodeAnsi(word)), true}});
    return words;
}

// Every note that holds the words, scored without the cap the search stops at.
size_t notesHolding(Lexicon& lexicon, const std::vector<std::vector<WordMatch>>& words) {
    size_t notes = 0;
    forEachNoteScore(lexicon.database(), words, [&](const NoteScore&) { return ++notes > 0; });
    return notes;
}

void benchLargeBookSearch(const ZipfWords& words) {
    constexpr int kLargeBookNotes = 200000;
    constexpr int32_t kLargeBookWordsPerNote = 25;
    std::mt19937 random(7);
    NoteTree tree;
    Lexicon lexicon;
    Lexicon::BulkLoad bulk(lexicon);
    for (int32_t note = 1; note <= kLargeBookNotes; ++note) {
        NoteNode* node = tree.append(nullptr);
        node->record.NoteId = note;
        node->record.Name = u"Note " + decodeAnsi(std::to_string(note));
        for (int32_t position = 1; position <= kLargeBookWordsPerNote; ++position)
            lexicon.AddWordOccurrence(note, position, words.draw(random));
    }
    bulk.finish();
    std::printf("\nlarge book    %d notes, %lld entries\n", kLargeBookNotes,
                static_cast<long long>(lexicon.occurrenceCount()));
    const auto labels = noteLabelsOf(tree);
    std::string query;
    for (size_t rank = 0; rank < 3; ++rank) {
        query += (rank ? " " : "") + words.ofRank(rank);
        const std::u16string text = decodeAnsi(query);
        const auto queryWords = wholeWordsOf(lexicon, text);
        size_t holding = 0;
        const double allScored =
            bestSecondsOf(1, [&] { holding = notesHolding(lexicon, queryWords); });
        size_t rows = 0;
        Timing search = bestTimingOf(
            5, [&] { rows = LexiconSearch(lexicon, text, labels).value().rows.size(); });
        std::printf(
            "query %zu word%s lexicon %7.2f ms (processor %.2f ms; goal < 100 ms)   "
            "notes holding them %zu (all scored %.1f ms), rows %zu\n",
            rank + 1, rank ? "s" : " ", search.wall * 1e3, search.cpu * 1e3, holding,
            allScored * 1e3, rows);
        bench::printFigure("search a 200,000-note book for " + std::to_string(rank + 1) +
                               (rank ? " common words" : " common word"),
                           bench::milliseconds(search.wall),
                           "scoring alone " + bench::milliseconds(allScored),
                           search.wall / allScored, "< 100 ms");
    }
}

SqliteConnection buildFts(const GeneratedBook& book) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    SqliteConnection connection(db);
    execSql(db, "CREATE VIRTUAL TABLE fts USING fts5(body)");
    SqlTransaction transaction(db);
    SqlStatement insert(db, "INSERT INTO fts (rowid, body) VALUES (?1, ?2)");
    book.tree.forEach([&](const NoteNode& node) {
        const SharedBytes bytes = node.record.ContentStream.load();
        insert.reset();
        insert.bind(1, node.record.NoteId)
            .bindText(2, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        insert.step();
    });
    transaction.commit();
    return connection;
}

size_t ftsQuery(sqlite3* db, const std::string& words) {
    SqlStatement query(db, "SELECT rowid, bm25(fts) FROM fts WHERE fts MATCH ?1");
    query.bindText(1, words);
    size_t rows = 0;
    while (query.step()) ++rows;
    return rows;
}

}  // namespace

int main() {
    std::printf("generating %d notes of %d words...\n", kNotes, kWordsPerNote);
    std::mt19937 random(42);
    const ZipfWords words(random);
    GeneratedBook book = generateBook(words, random);
    PlainTextReader reader;
    NotePasswordGate passwords;
    const double megabytes = static_cast<double>(book.textBytes) / 1e6;
    std::printf("plain text: %.1f MB, %d words; query and scan times are processor time\n\n",
                megabytes, kNotes * kWordsPerNote);

    Lexicon lexicon;
    Timing ourBuild =
        timingOf([&] { buildLexicon(lexicon, book.tree, passwords, reader).value(); });
    SqliteConnection fts;
    Timing ftsBuild = timingOf([&] { fts = buildFts(book); });
    std::printf(
        "index build   lexicon %7.3f s   FTS5 %7.3f s   ratio %.2f (budget <= 1.5, aim 1.0)\n"
        "              processor time: lexicon %.3f s, FTS5 %.3f s, ratio %.2f\n",
        ourBuild.wall, ftsBuild.wall, ourBuild.wall / ftsBuild.wall, ourBuild.cpu, ftsBuild.cpu,
        ourBuild.cpu / ftsBuild.cpu);
    bench::printFigure("build the word index of " + std::to_string(kNotes * kWordsPerNote / 1000) +
                           " thousand words (processor time)",
                       bench::milliseconds(ourBuild.cpu),
                       "FTS5 " + bench::milliseconds(ftsBuild.cpu), ourBuild.cpu / ftsBuild.cpu,
                       "<= 1.5");
    std::printf("              %lld words, %lld entries\n\n",
                static_cast<long long>(lexicon.wordCount()),
                static_cast<long long>(lexicon.occurrenceCount()));

    const auto labels = noteLabelsOf(book.tree);
    std::string query;
    for (int count = 1; count <= 3; ++count) {
        query += (count > 1 ? " " : "") + words.ofRank(static_cast<size_t>(10 * count));
        const std::u16string text = decodeAnsi(query);
        size_t ourRows = 0, ftsRows = 0;
        double ours = bestSecondsOf(
            5, [&] { ourRows = LexiconSearch(lexicon, text, labels).value().rows.size(); });
        double theirs = bestSecondsOf(5, [&] { ftsRows = ftsQuery(fts.get(), query); });
        const auto queryWords = wholeWordsOf(lexicon, text);
        double sql = bestSecondsOf(5, [&] { notesHolding(lexicon, queryWords); });
        std::printf(
            "query %d word%s lexicon %7.2f ms   FTS5 %7.2f ms   ratio %.2f (goal <= 1.5, < 50 ms)"
            "   notes %zu / %zu, SQL alone %.2f ms\n",
            count, count > 1 ? "s" : " ", ours * 1e3, theirs * 1e3, ours / theirs, ourRows, ftsRows,
            sql * 1e3);
        bench::printFigure(
            "search the word index for " + std::to_string(count) + " word" + (count > 1 ? "s" : ""),
            bench::milliseconds(ours), "FTS5 " + bench::milliseconds(theirs), ours / theirs,
            "<= 1.5, < 50 ms");
    }

    size_t scanRows = 0;
    double scan = bestSecondsOf(2, [&] {
        scanRows = ScanSearch(book.tree, passwords, reader, decodeAnsi(words.ofRank(10)))
                       .value()
                       .rows.size();
    });
    std::printf("\nscan search   %.2f s for %.1f MB: %.1f MB/s   notes %zu\n", scan, megabytes,
                megabytes / scan, scanRows);

    benchLargeBookSearch(words);
    return 0;
}
