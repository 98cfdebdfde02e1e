#include "search/lexicon.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/code_page.h"
#include "search/ansi_case.h"
#include "search/lexicon_schema.h"
#include "search/posting_list.h"
#include "search/posting_tables.h"
#include "search/word_slots.h"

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
// One packed list per word, written once in word order: a build stores a few bytes per
// occurrence in one append-only pass instead of a row (and index entries) for each.
// `wordlex` and `wordnote` read them as the row layout's tables, so all SQL stays as it
// was; they travel in the same file.
constexpr const char* kPackedOccurrencesSql =
    "CREATE TABLE lex.wordpostings (WordId INTEGER PRIMARY KEY, Occurrences INTEGER, "
    "Postings BLOB);"
    "CREATE VIRTUAL TABLE lex.wordlex USING " OCCURRENCES_MODULE
    ";"
    "CREATE VIRTUAL TABLE lex.wordnote USING " NOTE_SUMMARIES_MODULE ";";
// The row layout of earlier versions: `wordnote` summarises `wordlex` per word and note.
constexpr const char* kRowOccurrencesSql =
    "CREATE TABLE lex.wordlex (id INTEGER PRIMARY KEY, NoteId INTEGER, WordId INTEGER, "
    "ReleType INTEGER, WrdPosition INTEGER);"
    "CREATE TABLE lex.wordnote (WordId INTEGER, NoteId INTEGER, Occurrences INTEGER, "
    "FirstPosition INTEGER, LastPosition INTEGER, PRIMARY KEY (WordId, NoteId)) WITHOUT ROWID;";
// Still earlier files also index `wordlex` by note and by word.
constexpr const char* kRowOccurrenceIndexesSql =
    "CREATE INDEX lex.ByNoteId ON wordlex (NoteId);"
    "CREATE INDEX lex.ByWordId ON wordlex (WordId);";
// Dropping the tables, not the schema, so that a layout changes inside a transaction.
constexpr const char* kDropOccurrencesSql =
    "DROP TABLE IF EXISTS lex.wordpostings; DROP TABLE IF EXISTS lex.wordlex; "
    "DROP TABLE IF EXISTS lex.wordnote;";

// The occurrence file's user version from the one that first stored the words of the
// notes' names on: the table's schema did not change with them.
constexpr int64_t kNoteNamesVersion = 1;

int64_t countRows(sqlite3* db, const char* sql) {
    SqlStatement count(db, sql);
    count.step();
    return count.columnInt(0);
}

// The least text above every text whose upper-cased form starts with `upper` (itself
// upper-cased), in the order of the word collation, which compares upper-cased forms
// byte by byte; nothing when no text is above them all. The last byte steps to the next
// one that upper-casing keeps: a lower-case letter would compare as its capital.
std::optional<std::string> upperBoundOfPrefix(std::string upper, const AnsiCase& ansiCase) {
    while (!upper.empty()) {
        for (unsigned next = static_cast<unsigned char>(upper.back()) + 1; next < 256; ++next) {
            const char c = static_cast<char>(next);
            if (ansiCase.upper(std::string_view(&c, 1)) == std::string_view(&c, 1)) {
                upper.back() = c;
                return upper;
            }
        }
        upper.pop_back();
    }
    return std::nullopt;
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
    registerPostingTables(db);
    for (auto table : {LexiconTable::Words, LexiconTable::Occurrences}) {
        execSql(database(), std::string("ATTACH ':memory:' AS ") + schemaOf(table));
        createTable(table);
        expectedSchema_[static_cast<int>(table)] = schemaText(database(), schemaOf(table));
    }
    const char* lex = schemaOf(LexiconTable::Occurrences);
    execSql(database(), std::string(kDropOccurrencesSql) + kRowOccurrencesSql);
    rowSchemas_[0] = schemaText(database(), lex);
    execSql(database(), kRowOccurrenceIndexesSql);
    rowSchemas_[1] = schemaText(database(), lex);
    execSql(database(), std::string(kDropOccurrencesSql) + kPackedOccurrencesSql);
}

Lexicon::~Lexicon() = default;

// What a bulk load keeps outside SQL until it ends: the words by their upper-cased form,
// the words it added, and each word's occurrences packed as they arrive.
class Lexicon::BulkState {
public:
    explicit BulkState(Lexicon& lexicon)
        : lexicon_(lexicon), case_(AnsiCase::forCodePage(lexicon.codePage())) {
        SqlStatement words(lexicon.database(), "SELECT id, WordText FROM wordlist ORDER BY id");
        while (words.step()) {
            nextWordId_ = words.columnInt(0) + 1;
            // A word spelled twice in a loaded table is found by its first id, as SQL finds it.
            bool added = false;
            slots_.findOrAdd(case_.upper(words.columnText(1)), added);
            if (added) addSlot(words.columnInt(0));
        }
        storedSlots_ = postings_.size();
    }

    int64_t findOrAddWord(std::string_view word) { return idOfSlot_[slotOf(word)]; }

    void addOccurrence(int32_t noteId, int32_t position, std::string_view word) {
        postings_[slotOf(word)].add({noteId, position});
    }

    // Slots run in id order, so `wordlist` and `wordpostings` grow at their ends.
    void finish() {
        for (const auto& [id, word] : addedWords_)
            if (lexicon_.addWord(word) != id)
                throw Error(ErrorCode::Inconsistent, -1,
                            "The word table gave a new word an unexpected id.");
        for (size_t slot = 0; slot < postings_.size(); ++slot) {
            if (postings_[slot].size() == 0) continue;
            if (slot < storedSlots_) lexicon_.addStoredPostings(idOfSlot_[slot], postings_[slot]);
            lexicon_.storePostings(idOfSlot_[slot], postings_[slot]);
        }
    }

private:
    void addSlot(int64_t id) {
        idOfSlot_.push_back(id);
        postings_.emplace_back();
    }

    // New words get the ids SQLite will give them when finish() adds them in the same
    // order, which it checks.
    size_t slotOf(std::string_view word) {
        case_.upperInto(word, key_);
        bool added = false;
        const size_t slot = slots_.findOrAdd(key_, added);
        if (added) {
            addedWords_.emplace_back(nextWordId_, std::string(word));
            addSlot(nextWordId_++);
        }
        return slot;
    }

    Lexicon& lexicon_;
    const AnsiCase& case_;
    WordSlots slots_;  // by upper-cased word; slots run in id order
    std::string key_;
    int64_t nextWordId_ = 1;
    std::vector<std::pair<int64_t, std::string>> addedWords_;
    std::vector<int64_t> idOfSlot_;
    std::vector<PostingListWriter> postings_;
    size_t storedSlots_ = 0;  // slots of words that were there before the load
};

Lexicon::BulkLoad::BulkLoad(Lexicon& lexicon)
    : lexicon_(lexicon), transaction_(lexicon.database()) {
    lexicon_.releaseStatements();
    lexicon_.storeOccurrencesAs(OccurrenceLayout::Packed);
    lexicon_.bulk_ = std::make_unique<BulkState>(lexicon_);
}

// Without finish() the transaction rolls back what was stored.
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
    execSql(database(), table == LexiconTable::Words ? kWordsTableSql : kPackedOccurrencesSql);
    if (table == LexiconTable::Occurrences)
        execSql(database(), std::string("PRAGMA ") + schemaOf(table) +
                                ".user_version = " + std::to_string(kNoteNamesVersion));
}

bool Lexicon::holdsNoteNames() const {
    const std::string version =
        std::string("PRAGMA ") + schemaOf(LexiconTable::Occurrences) + ".user_version";
    return countRows(database(), version.c_str()) >= kNoteNamesVersion;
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
    readPostings_.reset();
    writePostings_.reset();
}

const std::string& Lexicon::expectedSchema(LexiconTable table) const {
    return expectedSchema_[static_cast<int>(table)];
}

bool Lexicon::acceptsSchema(LexiconTable table, const std::string& schema) const {
    return schema == expectedSchema(table) ||
           (table == LexiconTable::Occurrences &&
            (schema == rowSchemas_[0] || schema == rowSchemas_[1]));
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

std::vector<WordMatch> Lexicon::findWordsStartingWith(std::string_view prefix) {
    const AnsiCase& ansiCase = AnsiCase::forCodePage(codePage_);
    const std::string upper = ansiCase.upper(prefix);
    const auto bound = upperBoundOfPrefix(upper, ansiCase);
    SqlStatement words(database(), bound
                                       ? "SELECT id, WordText FROM wordlist WHERE "
                                         "WordText >= ?1 AND WordText < ?2"
                                       : "SELECT id, WordText FROM wordlist WHERE WordText >= ?1");
    words.bindText(1, upper);
    if (bound) words.bindText(2, *bound);
    std::vector<WordMatch> found;
    while (words.step())
        found.push_back({words.columnInt(0), ansiCase.upper(words.columnText(1)) == upper});
    return found;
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
    storeOccurrencesAs(OccurrenceLayout::Packed);
    const int64_t wordId = FindOrAddWord(word);
    PostingListWriter postings;
    addStoredPostings(wordId, postings);
    postings.add({noteId, position});
    storePostings(wordId, postings);
}

void Lexicon::addStoredPostings(int64_t wordId, PostingListWriter& postings) {
    if (!readPostings_)
        readPostings_ = std::make_unique<SqlStatement>(
            database(), "SELECT Postings FROM wordpostings WHERE WordId = ?1");
    readPostings_->reset();
    readPostings_->bind(1, wordId);
    if (readPostings_->step()) postings.addPacked(readPostings_->columnBlob(0));
    readPostings_->reset();
}

void Lexicon::storePostings(int64_t wordId, PostingListWriter& postings) {
    if (!writePostings_)
        writePostings_ = std::make_unique<SqlStatement>(
            database(), "INSERT OR REPLACE INTO wordpostings VALUES (?1, ?2, ?3)");
    const int64_t occurrences = postings.size();
    writePostings_->reset();
    writePostings_->bind(1, wordId).bind(2, occurrences).bindBlob(3, postings.take());
    writePostings_->step();
}

OccurrenceLayout Lexicon::occurrenceLayout() const {
    SqlStatement packed(database(), "SELECT 1 FROM lex.sqlite_schema WHERE name = 'wordpostings'");
    return packed.step() ? OccurrenceLayout::Packed : OccurrenceLayout::Rows;
}

void Lexicon::storeOccurrencesAs(OccurrenceLayout layout) {
    if (occurrenceLayout() == layout) return;
    releaseStatements();
    // Inside a bulk load the change belongs to the load's transaction.
    std::optional<SqlTransaction> transaction;
    if (sqlite3_get_autocommit(database())) transaction.emplace(database());
    if (layout == OccurrenceLayout::Packed)
        packRows();
    else
        unpackToRows();
    if (transaction) transaction->commit();
}

// The rows come sorted by word, so each word's list is packed and stored in one go.
void Lexicon::packRows() {
    execSql(database(),
            "CREATE TEMP TABLE packing AS SELECT WordId, NoteId, WrdPosition FROM lex.wordlex");
    execSql(database(), std::string(kDropOccurrencesSql) + kPackedOccurrencesSql);
    {
        SqlStatement rows(database(),
                          "SELECT WordId, NoteId, WrdPosition FROM temp.packing "
                          "ORDER BY WordId, NoteId, WrdPosition");
        PostingListWriter postings;
        int64_t wordId = 0;
        while (rows.step()) {
            if (postings.size() > 0 && rows.columnInt(0) != wordId) storePostings(wordId, postings);
            wordId = rows.columnInt(0);
            postings.add(
                {static_cast<int32_t>(rows.columnInt(1)), static_cast<int32_t>(rows.columnInt(2))});
        }
        if (postings.size() > 0) storePostings(wordId, postings);
    }
    releaseStatements();
    execSql(database(), "DROP TABLE temp.packing");
}

void Lexicon::unpackToRows() {
    execSql(database(),
            "CREATE TEMP TABLE unpacking AS SELECT * FROM lex.wordlex;"
            "CREATE TEMP TABLE summaries AS SELECT * FROM lex.wordnote;" +
                std::string(kDropOccurrencesSql) + kRowOccurrencesSql +
                "INSERT INTO lex.wordlex SELECT * FROM temp.unpacking ORDER BY id;"
                "INSERT INTO lex.wordnote SELECT * FROM temp.summaries;"
                "DROP TABLE temp.unpacking; DROP TABLE temp.summaries;");
}

int64_t Lexicon::wordCount() const {
    return countRows(database(), "SELECT count(*) FROM wordlist");
}

// The packed layout counts without unpacking a list.
int64_t Lexicon::occurrenceCount() const {
    return countRows(database(), occurrenceLayout() == OccurrenceLayout::Packed
                                     ? "SELECT coalesce(sum(Occurrences), 0) FROM wordpostings"
                                     : "SELECT count(*) FROM wordlex");
}

int64_t Lexicon::rowCount(LexiconTable table) const {
    return table == LexiconTable::Words ? wordCount() : occurrenceCount();
}

}  // namespace qb::search
