#include "search/lexicon.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/code_page.h"
#include "search/ansi_case.h"
#include "search/lexicon_schema.h"
#include "search/serial_worker.h"
#include "search/word_note_summaries.h"

namespace qb::search {

namespace {

constexpr std::array<std::string_view, 21> kStopWords = {
    "and", "any",  "are", "for",  "have",  "its", "like", "must", "not",  "only", "that",
    "the", "this", "was", "what", "where", "who", "with", "you",  "your", "youre"};

// Field and index definitions, in the order the tables are defined. `id` is SQLite's row
// id, which counts up from 1 like the engine's auto-increment field as long as no row is
// deleted, and the lexicon never deletes one.
constexpr const char* kWordsTableSql =
    "CREATE TABLE wrd.wordlist (id INTEGER PRIMARY KEY, WordText TEXT COLLATE " WORD_COLLATION
    ", TotalCount INTEGER, Frequency INTEGER, WordLength INTEGER, Syllables INTEGER);"
    "CREATE INDEX wrd.ByWordText ON wordlist (WordText);";
// `wordnote` summarises `wordlex` per word and note, so that a search reads one row per
// note instead of one per occurrence. It travels in the same file as `wordlex`. Since
// every search goes through `wordnote`, `wordlex` carries no index of its own: building
// one for millions of rows cost more than filling the table.
constexpr const char* kOccurrencesTableSql =
    "CREATE TABLE lex.wordlex (id INTEGER PRIMARY KEY, NoteId INTEGER, WordId INTEGER, "
    "ReleType INTEGER, WrdPosition INTEGER);"
    "CREATE TABLE lex.wordnote (WordId INTEGER, NoteId INTEGER, Occurrences INTEGER, "
    "FirstPosition INTEGER, LastPosition INTEGER, PRIMARY KEY (WordId, NoteId)) WITHOUT ROWID;";
// Earlier lexicon files also index `wordlex` by note and by word; they still load.
constexpr const char* kEarlierOccurrenceIndexesSql =
    "CREATE INDEX lex.ByNoteId ON wordlex (NoteId);"
    "CREATE INDEX lex.ByWordId ON wordlex (WordId);";
constexpr const char* kDropEarlierOccurrenceIndexesSql =
    "DROP INDEX lex.ByNoteId; DROP INDEX lex.ByWordId;";

// Occurrences travel to the writing thread in batches of this many.
constexpr size_t kBatchOccurrences = 1 << 15;
// Batches waiting for the writing thread; beyond this the enumeration waits for it.
constexpr size_t kWaitingBatches = 8;

int64_t countRows(sqlite3* db, const char* sql) {
    SqlStatement count(db, sql);
    count.step();
    return count.columnInt(0);
}

}  // namespace

bool isIndexedWord(std::string_view word) {
    if (word.size() < 3 || word.size() > 30) return false;
    char lower[30];
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    const std::string_view lowered(lower, word.size());
    return std::find(kStopWords.begin(), kStopWords.end(), lowered) == kStopWords.end();
}

Lexicon::Lexicon() : codePage_(systemAnsiCodePage()) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);
    if (rc != SQLITE_OK) throw sqlError(":memory:", db ? sqlite3_errmsg(db) : "out of memory");
    registerWordCollation(db, AnsiCase::forCodePage(codePage_));
    for (auto table : {LexiconTable::Words, LexiconTable::Occurrences}) {
        execSql(database(), std::string("ATTACH ':memory:' AS ") + schemaOf(table));
        createTable(table);
        expectedSchema_[static_cast<int>(table)] = schemaText(database(), schemaOf(table));
    }
    execSql(database(), kEarlierOccurrenceIndexesSql);
    earlierOccurrenceSchema_ = schemaText(database(), schemaOf(LexiconTable::Occurrences));
    execSql(database(), kDropEarlierOccurrenceIndexesSql);
}

Lexicon::~Lexicon() = default;

// What a bulk load keeps outside SQL until it ends: the words by their upper-cased form,
// the summaries of `wordnote`, and the rows on their way to the writing thread, which
// stores them while the caller's thread goes on enumerating words.
class Lexicon::BulkState {
public:
    explicit BulkState(Lexicon& lexicon)
        : lexicon_(lexicon),
          case_(AnsiCase::forCodePage(lexicon.codePage())),
          batch_(std::make_shared<Batch>()),
          writer_(kWaitingBatches) {
        SqlStatement words(lexicon.database(), "SELECT id, WordText FROM wordlist ORDER BY id");
        while (words.step()) {
            nextWordId_ = words.columnInt(0) + 1;
            words_.emplace(case_.upper(words.columnText(1)),
                           WordEntry{words.columnInt(0), slots_++});
        }
    }

    int64_t findOrAddWord(std::string_view word) { return entryOf(word).id; }

    void addOccurrence(int32_t noteId, int32_t position, std::string_view word) {
        const WordEntry entry = entryOf(word);
        batch_->occurrences.push_back({noteId, position, entry.id});
        summaries_.add(entry.slot, entry.id, noteId, position);
        if (batch_->occurrences.size() >= kBatchOccurrences) postBatch();
    }

    // Stores what is left and waits until the writing thread is done; rethrows the
    // first error it met.
    void finish() {
        postBatch();
        auto summaries = std::make_shared<std::vector<WordNoteSummary>>(summaries_.takeSorted());
        writer_.post([this, summaries] {
            for (const auto& s : *summaries)
                lexicon_.summarise(s.wordId, s.noteId, s.occurrences, s.firstPosition,
                                   s.lastPosition);
        });
        writer_.wait();
    }

private:
    struct WordEntry {
        int64_t id;
        uint32_t slot;  // dense, in id order, as WordNoteSummaries wants it
    };
    struct Occurrence {
        int32_t noteId;
        int32_t position;
        int64_t wordId;
    };
    struct Batch {
        std::vector<std::pair<int64_t, std::string>> words;
        std::vector<Occurrence> occurrences;
    };

    // New words get the ids SQLite will give them when the writing thread adds them in
    // the same order, which it checks.
    WordEntry entryOf(std::string_view word) {
        case_.upperInto(word, key_);
        auto [it, added] = words_.try_emplace(key_, WordEntry{nextWordId_, slots_});
        if (added) {
            batch_->words.emplace_back(nextWordId_++, std::string(word));
            ++slots_;
        }
        return it->second;
    }

    void postBatch() {
        writer_.post([this, batch = std::move(batch_)] {
            for (const auto& [id, word] : batch->words)
                if (lexicon_.addWord(word) != id)
                    throw Error(ErrorCode::Inconsistent, -1,
                                "The word table gave a new word an unexpected id.");
            for (const auto& occurrence : batch->occurrences)
                lexicon_.insertOccurrence(occurrence.noteId, occurrence.wordId,
                                          occurrence.position);
        });
        batch_ = std::make_shared<Batch>();
    }

    Lexicon& lexicon_;
    const AnsiCase& case_;
    std::unordered_map<std::string, WordEntry> words_;
    std::string key_;
    int64_t nextWordId_ = 1;
    uint32_t slots_ = 0;
    WordNoteSummaries summaries_;
    std::shared_ptr<Batch> batch_;
    SerialWorker writer_;  // last, so that it stops before what its jobs use goes
};

Lexicon::BulkLoad::BulkLoad(Lexicon& lexicon)
    : lexicon_(lexicon), transaction_(lexicon.database()) {
    lexicon_.releaseStatements();
    lexicon_.bulk_ = std::make_unique<BulkState>(lexicon_);
}

// Without finish() the transaction rolls back what the writing thread stored.
Lexicon::BulkLoad::~BulkLoad() {
    lexicon_.bulk_.reset();
    lexicon_.releaseStatements();
}

void Lexicon::BulkLoad::finish() {
    lexicon_.bulk_->finish();
    lexicon_.bulk_.reset();
    lexicon_.releaseStatements();
    transaction_.commit();
}

const char* Lexicon::schemaOf(LexiconTable table) {
    return table == LexiconTable::Words ? "wrd" : "lex";
}

const char* Lexicon::tableNameOf(LexiconTable table) {
    return table == LexiconTable::Words ? "wordlist" : "wordlex";
}

void Lexicon::createTable(LexiconTable table) {
    execSql(database(), table == LexiconTable::Words ? kWordsTableSql : kOccurrencesTableSql);
}

void Lexicon::resetTable(LexiconTable table) {
    releaseStatements();
    const std::string schema = schemaOf(table);
    execSql(database(), "DETACH " + schema);
    execSql(database(), "ATTACH ':memory:' AS " + schema);
    createTable(table);
}

void Lexicon::releaseStatements() {
    findWord_.reset();
    addWord_.reset();
    addOccurrence_.reset();
    summarise_.reset();
}

const std::string& Lexicon::expectedSchema(LexiconTable table) const {
    return expectedSchema_[static_cast<int>(table)];
}

bool Lexicon::acceptsSchema(LexiconTable table, const std::string& schema) const {
    return schema == expectedSchema(table) ||
           (table == LexiconTable::Occurrences && schema == earlierOccurrenceSchema_);
}

std::optional<int64_t> Lexicon::findWordId(std::string_view word) {
    if (!findWord_)
        findWord_ = std::make_unique<SqlStatement>(
            database(), "SELECT id FROM wordlist WHERE WordText = ?1 LIMIT 1");
    findWord_->reset();
    findWord_->bindText(1, word);
    std::optional<int64_t> id;
    if (findWord_->step()) id = findWord_->columnInt(0);
    findWord_->reset();
    return id;
}

int64_t Lexicon::FindOrAddWord(std::string_view word) {
    if (bulk_) return bulk_->findOrAddWord(word);
    if (auto id = findWordId(word)) return *id;
    return addWord(word);
}

int64_t Lexicon::addWord(std::string_view word) {
    if (!addWord_)
        addWord_ = std::make_unique<SqlStatement>(
            database(), "INSERT INTO wordlist (WordText, TotalCount) VALUES (?1, 1)");
    addWord_->reset();
    addWord_->bindText(1, word);
    addWord_->step();
    return sqlite3_last_insert_rowid(database());
}

void Lexicon::AddWordOccurrence(int32_t noteId, int32_t position, std::string_view word) {
    if (!isIndexedWord(word)) return;
    if (bulk_) return bulk_->addOccurrence(noteId, position, word);
    int64_t wordId = FindOrAddWord(word);
    insertOccurrence(noteId, wordId, position);
    summarise(wordId, noteId, 1, position, position);
}

void Lexicon::insertOccurrence(int32_t noteId, int64_t wordId, int32_t position) {
    if (!addOccurrence_)
        addOccurrence_ = std::make_unique<SqlStatement>(
            database(),
            "INSERT INTO wordlex (NoteId, WordId, ReleType, WrdPosition) VALUES (?1, ?2, 0, ?3)");
    addOccurrence_->reset();
    addOccurrence_->bind(1, noteId).bind(2, wordId).bind(3, position);
    addOccurrence_->step();
}

void Lexicon::summarise(int64_t wordId, int32_t noteId, int64_t occurrences, int32_t first,
                        int32_t last) {
    if (!summarise_)
        summarise_ = std::make_unique<SqlStatement>(
            database(),
            "INSERT INTO wordnote VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO UPDATE SET "
            "Occurrences = Occurrences + ?3, FirstPosition = min(FirstPosition, ?4), "
            "LastPosition = max(LastPosition, ?5)");
    summarise_->reset();
    summarise_->bind(1, wordId).bind(2, noteId).bind(3, occurrences).bind(4, first).bind(5, last);
    summarise_->step();
}

int64_t Lexicon::wordCount() const {
    return countRows(database(), "SELECT count(*) FROM wordlist");
}

int64_t Lexicon::occurrenceCount() const {
    return countRows(database(), "SELECT count(*) FROM wordlex");
}

int64_t Lexicon::rowCount(LexiconTable table) const {
    return table == LexiconTable::Words ? wordCount() : occurrenceCount();
}

}  // namespace qb::search
