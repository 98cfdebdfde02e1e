// The word index against SQLite FTS5 over the same plain texts, in the same run: index
// build time, query time for one, two and three common words, and the scan search's
// throughput. Prints times and ratios (ours / FTS5).
// The build is timed on the wall clock, since ours stores rows on a second thread while
// the first enumerates words; processor time is printed beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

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
        std::string_view text(reinterpret_cast<const char*>(note.ContentStream.data()),
                              note.ContentStream.size());
        while (!text.empty()) {
            size_t end = std::min(text.find(' '), text.size());
            if (end) onWord(text.substr(0, end));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    }
    std::u16string plainText(const TNoteRecord& note) override {
        return decodeAnsi(
            {reinterpret_cast<const char*>(note.ContentStream.data()), note.ContentStream.size()});
    }
};

struct GeneratedBook {
    NoteTree tree;
    std::vector<std::string> vocabulary;  // most common first
    size_t textBytes = 0;
};

// Words of 4 to 9 random letters drawn with a Zipf law, so that the first words of the
// vocabulary are common, as in real text.
GeneratedBook generateBook() {
    GeneratedBook book;
    std::mt19937 random(42);
    while (book.vocabulary.size() < kVocabulary) {
        std::string word(4 + random() % 6, 'a');
        for (auto& c : word) c = static_cast<char>('a' + random() % 26);
        if (book.vocabulary.empty() || random() % 3) word[0] = static_cast<char>(word[0] - 32);
        book.vocabulary.push_back(word);
    }
    std::vector<double> cumulative(kVocabulary);
    double sum = 0;
    for (int rank = 0; rank < kVocabulary; ++rank) cumulative[rank] = sum += 1.0 / (rank + 1);
    std::uniform_real_distribution<double> uniform(0, sum);
    for (int note = 1; note <= kNotes; ++note) {
        std::string text;
        for (int i = 0; i < kWordsPerNote; ++i) {
            auto rank = std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random)) -
                        cumulative.begin();
            text += book.vocabulary[static_cast<size_t>(rank)];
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

SqliteConnection buildFts(const GeneratedBook& book) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    SqliteConnection connection(db);
    execSql(db, "CREATE VIRTUAL TABLE fts USING fts5(body)");
    SqlTransaction transaction(db);
    SqlStatement insert(db, "INSERT INTO fts (rowid, body) VALUES (?1, ?2)");
    book.tree.forEach([&](const NoteNode& node) {
        const auto& bytes = node.record.ContentStream;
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
    GeneratedBook book = generateBook();
    PlainTextReader reader;
    NotePasswordGate passwords;
    const double megabytes = static_cast<double>(book.textBytes) / 1e6;
    std::printf("plain text: %.1f MB, %d words; query and scan times are processor time\n\n",
                megabytes, kNotes * kWordsPerNote);

    Lexicon lexicon;
    Timing ourBuild = timingOf([&] { buildLexicon(lexicon, book.tree, passwords, reader); });
    SqliteConnection fts;
    Timing ftsBuild = timingOf([&] { fts = buildFts(book); });
    std::printf(
        "index build   lexicon %7.3f s   FTS5 %7.3f s   ratio %.2f (budget <= 1.5, aim 1.0)\n"
        "              processor time: lexicon %.3f s, FTS5 %.3f s, ratio %.2f\n",
        ourBuild.wall, ftsBuild.wall, ourBuild.wall / ftsBuild.wall, ourBuild.cpu, ftsBuild.cpu,
        ourBuild.cpu / ftsBuild.cpu);
    std::printf("              %lld words, %lld entries\n\n",
                static_cast<long long>(lexicon.wordCount()),
                static_cast<long long>(lexicon.occurrenceCount()));

    const auto labels = noteLabelsOf(book.tree);
    std::string query;
    for (int words = 1; words <= 3; ++words) {
        query += (words > 1 ? " " : "") + book.vocabulary[static_cast<size_t>(10 * words)];
        const std::u16string text = decodeAnsi(query);
        size_t ourRows = 0, ftsRows = 0;
        double ours =
            bestSecondsOf(5, [&] { ourRows = LexiconSearch(lexicon, text, labels).rows.size(); });
        double theirs = bestSecondsOf(5, [&] { ftsRows = ftsQuery(fts.get(), query); });
        std::vector<int64_t> ids;
        for (const auto& word : fillSearchWords(text))
            ids.push_back(*lexicon.findWordId(encodeAnsi(word)));
        double sql = bestSecondsOf(5, [&] { scoreNotes(lexicon.database(), ids); });
        std::printf(
            "query %d word%s lexicon %7.2f ms   FTS5 %7.2f ms   ratio %.2f (goal <= 1.5, < 50 ms)"
            "   notes %zu / %zu, SQL alone %.2f ms\n",
            words, words > 1 ? "s" : " ", ours * 1e3, theirs * 1e3, ours / theirs, ourRows, ftsRows,
            sql * 1e3);
    }

    size_t scanRows = 0;
    double scan = bestSecondsOf(2, [&] {
        scanRows = ScanSearch(book.tree, passwords, reader, decodeAnsi(book.vocabulary[10]))
                       .value()
                       .rows.size();
    });
    std::printf("\nscan search   %.2f s for %.1f MB: %.1f MB/s   notes %zu\n", scan, megabytes,
                megabytes / scan, scanRows);
    return 0;
}
