#include "search/lexicon.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/code_page.h"
#include "search/ansi_case.h"
#include "search/lexicon_schema.h"

namespace qb::search {

namespace {

constexpr std::array<std::string_view, 21> kStopWords = {
    "and", "any",  "are", "for",  "have",  "its", "like", "must", "not",  "only", "that",
    "the", "this", "was", "what", "where", "who", "with", "you",  "your", "youre"};

// Field and index definitions, in the order the tables are defined. `id` is SQLite's row
// id, which counts up from 1 like the engine's auto-increment field as long as no row is
// deleted, and the lexicon never deletes one. ByWordId also carries the note and the
// position, so that a search reads the index alone.
constexpr const char* kWordsTableSql =
    "CREATE TABLE wrd.wordlist (id INTEGER PRIMARY KEY, WordText TEXT COLLATE " WORD_COLLATION
    ", TotalCount INTEGER, Frequency INTEGER, WordLength INTEGER, Syllables INTEGER);"
    "CREATE INDEX wrd.ByWordText ON wordlist (WordText);";
#define OCCURRENCE_INDEXES_SQL                       \
    "CREATE INDEX lex.ByNoteId ON wordlex (NoteId);" \
    "CREATE INDEX lex.ByWordId ON wordlex (WordId, NoteId, WrdPosition);"
constexpr const char* kOccurrencesTableSql =
    "CREATE TABLE lex.wordlex (id INTEGER PRIMARY KEY, NoteId INTEGER, WordId INTEGER, "
    "ReleType INTEGER, WrdPosition INTEGER);" OCCURRENCE_INDEXES_SQL;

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
    if (rc != SQLITE_OK) throw SqlError(":memory:", db ? sqlite3_errmsg(db) : "out of memory");
    registerWordCollation(db, AnsiCase::forCodePage(codePage_));
    for (auto table : {LexiconTable::Words, LexiconTable::Occurrences}) {
        execSql(database(), std::string("ATTACH ':memory:' AS ") + schemaOf(table));
        createTable(table);
        expectedSchema_[static_cast<int>(table)] = schemaText(database(), schemaOf(table));
    }
}

Lexicon::~Lexicon() = default;

class Lexicon::WordCache {
public:
    explicit WordCache(const Lexicon& lexicon) : case_(AnsiCase::forCodePage(lexicon.codePage())) {
        SqlStatement words(lexicon.database(), "SELECT id, WordText FROM wordlist ORDER BY id");
        while (words.step()) ids_.emplace(case_.upper(words.columnText(1)), words.columnInt(0));
    }
    // The id of the word, or nullptr; add() then stores the id of the word last looked up.
    int64_t* find(std::string_view word) {
        case_.upperInto(word, key_);
        auto it = ids_.find(key_);
        return it == ids_.end() ? nullptr : &it->second;
    }
    void add(int64_t id) { ids_.emplace(key_, id); }

private:
    const AnsiCase& case_;
    std::unordered_map<std::string, int64_t> ids_;
    std::string key_;
};

Lexicon::BulkLoad::BulkLoad(Lexicon& lexicon)
    : lexicon_(lexicon), transaction_(lexicon.database()) {
    lexicon_.releaseStatements();
    execSql(lexicon_.database(), "DROP INDEX lex.ByNoteId; DROP INDEX lex.ByWordId;");
    lexicon_.wordCache_ = std::make_unique<WordCache>(lexicon_);
}

// Without finish() the rollback brings the dropped indexes back.
Lexicon::BulkLoad::~BulkLoad() {
    lexicon_.wordCache_.reset();
    lexicon_.releaseStatements();
}

void Lexicon::BulkLoad::finish() {
    lexicon_.wordCache_.reset();
    lexicon_.releaseStatements();
    execSql(lexicon_.database(), OCCURRENCE_INDEXES_SQL);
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
}

const std::string& Lexicon::expectedSchema(LexiconTable table) const {
    return expectedSchema_[static_cast<int>(table)];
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
    if (wordCache_) {
        if (int64_t* id = wordCache_->find(word)) return *id;
        int64_t id = addWord(word);
        wordCache_->add(id);
        return id;
    }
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
    int64_t wordId = FindOrAddWord(word);
    if (!addOccurrence_)
        addOccurrence_ = std::make_unique<SqlStatement>(
            database(),
            "INSERT INTO wordlex (NoteId, WordId, ReleType, WrdPosition) VALUES (?1, ?2, 0, ?3)");
    addOccurrence_->reset();
    addOccurrence_->bind(1, noteId).bind(2, wordId).bind(3, position);
    addOccurrence_->step();
}

int64_t Lexicon::wordCount() const {
    return countRows(database(), "SELECT count(*) FROM wordlist");
}

int64_t Lexicon::occurrenceCount() const {
    return countRows(database(), "SELECT count(*) FROM wordlex");
}

}  // namespace qb::search
