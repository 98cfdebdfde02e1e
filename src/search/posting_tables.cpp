/*
 * Presents the packed lists of `wordpostings` to SQL as two read-only virtual tables, one row per
 * occurrence or one per word and note, without storing either. SQLite has planIndex choose between
 * a full scan and a lookup by word or by word and note, then filter positions a cursor and advance
 * fetches each further row until atEnd. The cursor keeps a looked-up word's list open between
 * filters, so that a join can carry on in it. Filtering and stepping run inside guarded, which
 * turns exceptions into SQLite error codes.
 */
#include "search/posting_tables.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/error.h"
#include "search/posting_list.h"
#include "search/sql_statement.h"

namespace qb::search {

namespace {

// A Row holds the columns of either shape in their declared order, so the declarations in connect
// and the rows built by WordRows::next have to agree.
enum class Shape { Occurrences, NoteSummaries };

using Row = std::array<int64_t, 5>;

// NoteId is the second column of both shapes; the word's column differs.
constexpr int kNoteColumn = 1;
int wordColumnOf(Shape shape) {
    return shape == Shape::Occurrences ? 2 : 0;
}

// Which constraints xFilter receives, in this order.
constexpr int kByWord = 1;
// Set together with kByWord, never alone: the lists are kept by word, so a note by itself gives
// nothing to look up.
constexpr int kByNote = 2;

struct PostingTable : sqlite3_vtab {
    Shape shape = Shape::Occurrences;
    sqlite3* db = nullptr;
    std::string schema;    // of the packed table beside this one
    std::string postings;  // its quoted name
};

// A word's packed list read in place through SQLite's incremental blob reading, so that
// a search that stops early reads only the start of a long list.
class PackedBlob final : public RandomAccessSource {
public:
    PackedBlob(const PostingTable& table, int64_t wordId) {
        // The word id is passed as a rowid, so `WordId` has to be the rowid of `wordpostings`. The
        // 0 opens the blob for reading only.
        if (sqlite3_blob_open(table.db, table.schema.c_str(), "wordpostings", "Postings", wordId, 0,
                              &blob_) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(table.db);
            sqlite3_blob_close(blob_);
            throw Error(ErrorCode::Inconsistent, -1,
                        "The packed occurrences of word " + std::to_string(wordId) +
                            " cannot be read: " + message);
        }
    }
    ~PackedBlob() override { sqlite3_blob_close(blob_); }
    PackedBlob(const PackedBlob&) = delete;
    PackedBlob& operator=(const PackedBlob&) = delete;

    int64_t size() const override { return sqlite3_blob_bytes(blob_); }
    void readAt(int64_t pos, uint8_t* dst, size_t n) override {
        if (sqlite3_blob_read(blob_, dst, static_cast<int>(n), static_cast<int>(pos)) != SQLITE_OK)
            throw Error(ErrorCode::Inconsistent, pos, "The packed occurrences cannot be read.");
    }

private:
    sqlite3_blob* blob_ = nullptr;
};

// The rows of one word's list in order, made as they are read.
class WordRows {
public:
    // The list must hold `occurrences`; the first has the id `firstId`.
    void load(const PostingTable& table, int64_t wordId, int64_t occurrences, int64_t firstId) {
        // The reader refers to the blob, so it goes first; the members are declared in the order
        // that gives the destructor the same sequence.
        reader_.reset();
        blob_.reset();
        blob_ = std::make_unique<PackedBlob>(table, wordId);
        shape_ = table.shape;
        wordId_ = wordId;
        occurrences_ = occurrences;
        firstId_ = firstId;
        restart();
    }
    void clear() {
        reader_.reset();
        blob_.reset();
        pending_.reset();
    }
    void restart() {
        if (!blob_) return;
        reader_ = std::make_unique<PostingListReader>(*blob_);
        read_ = 0;
        pending_ = readPosting();
    }
    bool next(Row& row) {
        if (!pending_) return false;
        const Posting posting = *pending_;
        if (shape_ == Shape::Occurrences) {
            // The pending posting is already counted in `read_`, hence the - 1: with a firstId_ of
            // 8 the first occurrence has read_ 1 and gets id 8.
            row = {firstId_ + read_ - 1, posting.noteId, wordId_, 0, posting.position};
            pending_ = readPosting();
            return true;
        }
        row = {wordId_, posting.noteId, 1, posting.position, posting.position};
        // Postings of one note stand together, so the group ends at the first other note, which
        // stays pending for the next row. (4, 2), (4, 7), (9, 1) give a row for note 4 with count
        // 2 and positions 2 to 7, then one for note 9 with count 1.
        while ((pending_ = readPosting()) && pending_->noteId == posting.noteId) {
            ++row[2];
            row[4] = pending_->position;
        }
        return true;
    }

private:
    std::optional<Posting> readPosting() {
        Posting posting;
        if (reader_->next(posting)) {
            ++read_;
            return posting;
        }
        // Checked when the list runs out, so a search that stops early does not reach it. The ids
        // of later words are summed from these counts, and a mismatch would make ids overlap or
        // leave gaps.
        if (read_ != occurrences_)
            throw Error(ErrorCode::Inconsistent, -1,
                        "The packed occurrences of word " + std::to_string(wordId_) +
                            " disagree with their count.");
        return std::nullopt;
    }

    Shape shape_ = Shape::Occurrences;
    int64_t wordId_ = 0;
    int64_t occurrences_ = 0;
    int64_t firstId_ = 1;
    int64_t read_ = 0;
    std::unique_ptr<PackedBlob> blob_;
    std::unique_ptr<PostingListReader> reader_;
    std::optional<Posting> pending_;
};

// One scan in progress. SQLite reads `current`; `ahead` is already taken from `word` and must be
// shown or skipped before pull() is called again, or its row is lost.
struct PostingCursor : sqlite3_vtab_cursor {
    PostingTable& table() const { return *static_cast<PostingTable*>(pVtab); }

    // Reads the next row of `word` into `ahead`.
    void pull() {
        Row row;
        ahead = word.next(row) ? std::optional<Row>(row) : std::nullopt;
    }
    void restartWord() {
        word.restart();
        pull();
        lastWanted = INT64_MIN;
    }

    std::unique_ptr<SqlStatement> scan;    // the remaining words of a full scan
    std::unique_ptr<SqlStatement> lookup;  // one word's count
    std::unique_ptr<SqlStatement> idsBefore;
    WordRows word;
    std::optional<int64_t> wordOfRows;  // the word a lookup loaded, kept for the next
    std::optional<Row> ahead;           // the next row of `word` not shown yet
    std::optional<int64_t> wanted;      // the note a lookup by note asks for
    // Lookups by note that come in rising note order (as a join asks) go on reading
    // where the last one stopped instead of reading the list again.
    int64_t lastWanted = INT64_MIN;
    Row current{};
    bool atEnd = true;
    int64_t nextId = 1;  // of a full scan's next word
    int64_t rowid = 0;
};

// Columns each statement reads: WordId, Occurrences.
void loadWord(PostingCursor& cursor, SqlStatement& word, int64_t firstId) {
    cursor.word.load(cursor.table(), word.columnInt(0), word.columnInt(1), firstId);
    cursor.pull();
    cursor.lastWanted = INT64_MIN;
}

// Shows the next row that the filter lets through, reading on into the next word of a
// full scan; sets atEnd when there is none.
void advance(PostingCursor& cursor) {
    for (;;) {
        if (cursor.ahead) {
            const int64_t noteId = (*cursor.ahead)[kNoteColumn];
            if (cursor.wanted && noteId < *cursor.wanted) {
                cursor.pull();
                continue;
            }
            // The list is in note order, so a later note means the wanted one has no more rows.
            // The row stays in `ahead` for a lookup of a later note.
            if (cursor.wanted && noteId > *cursor.wanted) break;
            cursor.current = *cursor.ahead;
            cursor.pull();
            cursor.atEnd = false;
            return;
        }
        // A lookup has no `scan` and ends here. In a full scan, a word with an empty list leaves
        // `ahead` empty and the loop goes on to the next word.
        if (!cursor.scan || !cursor.scan->step()) break;
        loadWord(cursor, *cursor.scan, cursor.nextId);
        // Ids run on across words: counts of 3 and 4 give the first three words the first ids 1, 4
        // and 8.
        cursor.nextId += cursor.scan->columnInt(1);
    }
    cursor.scan.reset();
    cursor.atEnd = true;
}

void lookUpWord(PostingCursor& cursor, int64_t wordId) {
    // Keeps the list position the previous filter left; a word that was not found is remembered
    // too, with no rows.
    if (cursor.wordOfRows == wordId) return;
    PostingTable& table = cursor.table();
    if (!cursor.lookup)
        cursor.lookup = std::make_unique<SqlStatement>(
            table.db, "SELECT WordId, Occurrences FROM " + table.postings + " WHERE WordId = ?1");
    if (!cursor.idsBefore)
        cursor.idsBefore =
            std::make_unique<SqlStatement>(table.db, "SELECT coalesce(sum(Occurrences), 0) FROM " +
                                                         table.postings + " WHERE WordId < ?1");
    cursor.word.clear();
    cursor.ahead.reset();
    cursor.lookup->reset();
    cursor.lookup->bind(1, wordId);
    if (cursor.lookup->step()) {
        int64_t firstId = 1;
        // Counting what stands before the word gives a lookup the same ids as a full scan: with 3
        // and 4 occurrences in the earlier words the sum is 7 and the first id 8. Summaries have
        // no id column and are spared the sum.
        if (table.shape == Shape::Occurrences) {
            cursor.idsBefore->reset();
            cursor.idsBefore->bind(1, wordId);
            cursor.idsBefore->step();
            firstId += cursor.idsBefore->columnInt(0);
            cursor.idsBefore->reset();
        }
        loadWord(cursor, *cursor.lookup, firstId);
    }
    cursor.lookup->reset();
    cursor.wordOfRows = wordId;
}

void filter(PostingCursor& cursor, int plan, sqlite3_value** args) {
    cursor.scan.reset();
    cursor.wanted.reset();
    cursor.rowid = 0;
    if (!(plan & kByWord)) {
        cursor.word.clear();
        cursor.ahead.reset();
        cursor.wordOfRows.reset();
        cursor.nextId = 1;
        cursor.scan = std::make_unique<SqlStatement>(
            cursor.table().db,
            "SELECT WordId, Occurrences FROM " + cursor.table().postings + " ORDER BY WordId");
    } else {
        lookUpWord(cursor, sqlite3_value_int64(args[0]));
        if (plan & kByNote) {
            const int64_t noteId = sqlite3_value_int64(args[1]);
            // A list reads only forwards. Note 4 and then 9 goes on from where 4 ended; 9 and then
            // 4, or 9 twice, starts again, because the wanted rows may have been passed.
            if (noteId <= cursor.lastWanted) cursor.restartWord();
            cursor.lastWanted = noteId;
            cursor.wanted = noteId;
        } else {
            cursor.restartWord();
        }
    }
    advance(cursor);
}

// Whether the rows already come in the order asked: ascending key columns in turn,
// leaving out those an equality fixes.
bool comesInOrder(const sqlite3_index_info& info, const std::vector<int>& keys,
                  const std::vector<int>& fixed) {
    // With WordId fixed, ORDER BY NoteId, WrdPosition skips key 2 and matches 1 and 4, so it
    // passes; ORDER BY WrdPosition alone meets key 1 and fails. A false answer only costs a sort
    // by SQLite, while a wrong true would give misordered rows.
    size_t key = 0;
    for (int term = 0; term < info.nOrderBy; ++term) {
        const auto& orderBy = info.aOrderBy[term];
        while (key < keys.size() && std::find(fixed.begin(), fixed.end(), keys[key]) != fixed.end())
            ++key;
        if (orderBy.desc || key == keys.size() || keys[key] != orderBy.iColumn) return false;
        ++key;
    }
    return true;
}

void planIndex(Shape shape, sqlite3_index_info& info) {
    int byWord = -1, byNote = -1;
    for (int i = 0; i < info.nConstraint; ++i) {
        const auto& constraint = info.aConstraint[i];
        // An unusable constraint has no value to pass at this place in the join, and the lookups
        // need exact values, so other operators are left to SQLite.
        if (!constraint.usable || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (constraint.iColumn == wordColumnOf(shape)) byWord = i;
        if (constraint.iColumn == kNoteColumn) byNote = i;
    }
    std::vector<int> fixed;
    info.idxNum = 0;
    info.estimatedCost = 1e7;
    info.estimatedRows = 1000000;
    // SQLite checks the equalities again on every row (omit stays 0): a value of
    // another type is narrowed to an integer for the lookup, which may find too much.
    if (byWord >= 0) {
        info.idxNum |= kByWord;
        // argvIndex counts from 1: this value arrives in filter as args[0], the note's as args[1].
        info.aConstraintUsage[byWord].argvIndex = 1;
        fixed.push_back(wordColumnOf(shape));
        info.estimatedCost = 1000;
        info.estimatedRows = 1000;
        if (byNote >= 0) {
            info.idxNum |= kByNote;
            info.aConstraintUsage[byNote].argvIndex = 2;
            fixed.push_back(kNoteColumn);
            info.estimatedCost = 10;
            info.estimatedRows = shape == Shape::Occurrences ? 10 : 1;
            if (shape == Shape::NoteSummaries) info.idxFlags |= SQLITE_INDEX_SCAN_UNIQUE;
        }
    }
    const std::vector<int> keys =
        shape == Shape::Occurrences ? std::vector<int>{2, 1, 4} : std::vector<int>{0, 1};
    // Occurrences also come in rising `id` order, since ids are numbered along each list and on
    // across words.
    info.orderByConsumed = comesInOrder(info, keys, fixed) ||
                           (shape == Shape::Occurrences && comesInOrder(info, {0}, fixed));
}

// Errors of ours, and SQLite's own from the statements we run, end the statement that
// reads the table with their text.
template <typename Work>
int guarded(sqlite3_vtab* table, Work&& work) {
    // No exception may pass through SQLite's C frames. bad_alloc is caught first because it is
    // itself a std::exception.
    try {
        work();
        return SQLITE_OK;
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    } catch (const std::exception& error) {
        // SQLite frees zErrMsg with sqlite3_free, so the text has to come from sqlite3_mprintf,
        // and an earlier one is released before it is replaced.
        sqlite3_free(table->zErrMsg);
        table->zErrMsg = sqlite3_mprintf("%s", error.what());
        return SQLITE_CORRUPT_VTAB;
    }
}

// Quotes inside the name are doubled: a"b becomes "a""b".wordpostings.
std::string quotedName(const char* schema) {
    std::string name = "\"";
    for (const char* c = schema; *c; ++c)
        name += *c == '"' ? std::string("\"\"") : std::string(1, *c);
    return name + "\".wordpostings";
}

int connect(sqlite3* db, void* aux, int, const char* const* argv, sqlite3_vtab** out, char**) {
    const Shape shape = *static_cast<const Shape*>(aux);
    const char* declaration =
        shape == Shape::Occurrences
            ? "CREATE TABLE x(id INTEGER, NoteId INTEGER, WordId INTEGER, ReleType INTEGER, "
              "WrdPosition INTEGER)"
            : "CREATE TABLE x(WordId INTEGER, NoteId INTEGER, Occurrences INTEGER, "
              "FirstPosition INTEGER, LastPosition INTEGER)";
    if (int rc = sqlite3_declare_vtab(db, declaration); rc != SQLITE_OK) return rc;
    auto* table = new (std::nothrow) PostingTable();
    if (!table) return SQLITE_NOMEM;
    table->shape = shape;
    table->db = db;
    table->schema = argv[1];
    table->postings = quotedName(argv[1]);
    *out = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table) {
    delete static_cast<PostingTable*>(table);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab* table, sqlite3_index_info* info) {
    planIndex(static_cast<PostingTable*>(table)->shape, *info);
    return SQLITE_OK;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    // SQLite sets pVtab after this returns, so a new cursor cannot use table() until filter runs.
    auto* cursor = new (std::nothrow) PostingCursor();
    if (!cursor) return SQLITE_NOMEM;
    *out = cursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor) {
    delete static_cast<PostingCursor*>(cursor);
    return SQLITE_OK;
}

int filterRows(sqlite3_vtab_cursor* base, int plan, const char*, int, sqlite3_value** args) {
    auto& cursor = *static_cast<PostingCursor*>(base);
    return guarded(base->pVtab, [&] { filter(cursor, plan, args); });
}

int next(sqlite3_vtab_cursor* base) {
    auto& cursor = *static_cast<PostingCursor*>(base);
    return guarded(base->pVtab, [&] {
        // The rowid only numbers the rows of the current filter, from 0, and does not identify an
        // occurrence across queries.
        ++cursor.rowid;
        advance(cursor);
    });
}

int eof(sqlite3_vtab_cursor* base) {
    return static_cast<PostingCursor*>(base)->atEnd;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index) {
    const auto& cursor = *static_cast<PostingCursor*>(base);
    sqlite3_result_int64(context, cursor.current[static_cast<size_t>(index)]);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out) {
    *out = static_cast<PostingCursor*>(base)->rowid;
    return SQLITE_OK;
}

sqlite3_module moduleOfPostings() {
    sqlite3_module module{};
    // Create and connect can share a function because the tables store nothing of their own; it
    // also lets SQLite use the module's name as a table without CREATE VIRTUAL TABLE.
    module.xCreate = connect;
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    module.xDestroy = disconnect;
    module.xOpen = open;
    module.xClose = close;
    module.xFilter = filterRows;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    return module;
}

// SQLite keeps the addresses of the module and the shapes without copying them, so they have
// static storage and must outlast the connections.
const sqlite3_module kPostingsModule = moduleOfPostings();
const Shape kOccurrences = Shape::Occurrences;
const Shape kNoteSummaries = Shape::NoteSummaries;

}  // namespace

void registerPostingTables(sqlite3* db) {
    for (auto [name, shape] : {std::pair{OCCURRENCES_MODULE, &kOccurrences},
                               std::pair{NOTE_SUMMARIES_MODULE, &kNoteSummaries}})
        if (sqlite3_create_module(db, name, &kPostingsModule, const_cast<Shape*>(shape)) !=
            SQLITE_OK)
            throw sqlError(std::string("create module ") + name, sqlite3_errmsg(db));
}

}  // namespace qb::search
