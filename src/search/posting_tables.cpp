#include "search/posting_tables.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "core/error.h"
#include "search/posting_list.h"
#include "search/sql_statement.h"

namespace qb::search {

namespace {

enum class Shape { Occurrences, NoteSummaries };

using Row = std::array<int64_t, 5>;

// NoteId is the second column of both shapes; the word's column differs.
constexpr int kNoteColumn = 1;
int wordColumnOf(Shape shape) {
    return shape == Shape::Occurrences ? 2 : 0;
}

// Which constraints xFilter receives, in this order.
constexpr int kByWord = 1;
constexpr int kByNote = 2;

struct PostingTable : sqlite3_vtab {
    Shape shape = Shape::Occurrences;
    sqlite3* db = nullptr;
    std::string postings;  // the quoted name of the packed table beside this one
};

struct PostingCursor : sqlite3_vtab_cursor {
    PostingTable& table() const { return *static_cast<PostingTable*>(pVtab); }

    std::unique_ptr<SqlStatement> scan;    // the remaining words of a full scan
    std::unique_ptr<SqlStatement> lookup;  // one word's list
    std::unique_ptr<SqlStatement> idsBefore;
    std::vector<Row> rows;    // of the current word, in note and position order
    int64_t rowsOfWord = -1;  // the word `rows` holds after a lookup, for the next one
    size_t at = 0;
    size_t end = 0;
    int64_t nextId = 1;  // of a full scan's next occurrence
    int64_t rowid = 0;
};

// Columns of the packed table each statement reads: WordId, Occurrences, Postings.
void expandWord(PostingCursor& cursor, SqlStatement& word, int64_t firstId) {
    const int64_t wordId = word.columnInt(0);
    const std::span<const uint8_t> packed = word.columnBlob(2);
    cursor.rows.clear();
    if (cursor.table().shape == Shape::Occurrences) {
        PostingListReader reader(packed);
        Posting posting;
        while (reader.next(posting))
            cursor.rows.push_back({firstId + static_cast<int64_t>(cursor.rows.size()),
                                   posting.noteId, wordId, 0, posting.position});
        if (static_cast<int64_t>(cursor.rows.size()) != word.columnInt(1))
            throw Error(ErrorCode::Inconsistent, -1,
                        "The packed occurrences of word " + std::to_string(wordId) +
                            " disagree with their count.");
    } else {
        for (const NotePostings& note : summariseByNote(packed))
            cursor.rows.push_back(
                {wordId, note.noteId, note.occurrences, note.firstPosition, note.lastPosition});
    }
    cursor.at = 0;
    cursor.end = cursor.rows.size();
}

// Moves a full scan on to the next word that has rows; false when none is left.
bool nextScannedWord(PostingCursor& cursor) {
    while (cursor.scan && cursor.scan->step()) {
        expandWord(cursor, *cursor.scan, cursor.nextId);
        cursor.nextId += static_cast<int64_t>(cursor.rows.size());
        if (!cursor.rows.empty()) return true;
    }
    cursor.scan.reset();
    return false;
}

void lookUpWord(PostingCursor& cursor, int64_t wordId) {
    if (cursor.rowsOfWord == wordId) return;
    PostingTable& table = cursor.table();
    if (!cursor.lookup)
        cursor.lookup =
            std::make_unique<SqlStatement>(table.db, "SELECT WordId, Occurrences, Postings FROM " +
                                                         table.postings + " WHERE WordId = ?1");
    if (!cursor.idsBefore)
        cursor.idsBefore =
            std::make_unique<SqlStatement>(table.db, "SELECT coalesce(sum(Occurrences), 0) FROM " +
                                                         table.postings + " WHERE WordId < ?1");
    cursor.rows.clear();
    cursor.lookup->reset();
    cursor.lookup->bind(1, wordId);
    if (cursor.lookup->step()) {
        cursor.idsBefore->reset();
        cursor.idsBefore->bind(1, wordId);
        cursor.idsBefore->step();
        expandWord(cursor, *cursor.lookup, cursor.idsBefore->columnInt(0) + 1);
    }
    cursor.lookup->reset();
    cursor.rowsOfWord = wordId;
}

void filter(PostingCursor& cursor, int plan, sqlite3_value** args) {
    cursor.scan.reset();
    cursor.rowid = 0;
    if (!(plan & kByWord)) {
        cursor.rows.clear();
        cursor.at = cursor.end = 0;
        cursor.nextId = 1;
        cursor.scan = std::make_unique<SqlStatement>(
            cursor.table().db, "SELECT WordId, Occurrences, Postings FROM " +
                                   cursor.table().postings + " ORDER BY WordId");
        nextScannedWord(cursor);
        return;
    }
    lookUpWord(cursor, sqlite3_value_int64(args[0]));
    cursor.at = 0;
    cursor.end = cursor.rows.size();
    if (plan & kByNote) {
        const int64_t noteId = sqlite3_value_int64(args[1]);
        auto [first, last] = std::equal_range(
            cursor.rows.begin(), cursor.rows.end(), noteId, [](const auto& a, const auto& b) {
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Row>)
                    return a[kNoteColumn] < b;
                else
                    return a < b[kNoteColumn];
            });
        cursor.at = static_cast<size_t>(first - cursor.rows.begin());
        cursor.end = static_cast<size_t>(last - cursor.rows.begin());
    }
}

// Whether the rows already come in the order asked: ascending key columns in turn,
// leaving out those an equality fixes.
bool comesInOrder(const sqlite3_index_info& info, const std::vector<int>& keys,
                  const std::vector<int>& fixed) {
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
    info.orderByConsumed = comesInOrder(info, keys, fixed) ||
                           (shape == Shape::Occurrences && comesInOrder(info, {0}, fixed));
}

// Errors of ours, and SQLite's own from the statements we run, end the statement that
// reads the table with their text.
template <typename Work>
int guarded(sqlite3_vtab* table, Work&& work) {
    try {
        work();
        return SQLITE_OK;
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    } catch (const std::exception& error) {
        sqlite3_free(table->zErrMsg);
        table->zErrMsg = sqlite3_mprintf("%s", error.what());
        return SQLITE_CORRUPT_VTAB;
    }
}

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
        ++cursor.rowid;
        if (++cursor.at >= cursor.end) nextScannedWord(cursor);
    });
}

int eof(sqlite3_vtab_cursor* base) {
    const auto& cursor = *static_cast<PostingCursor*>(base);
    return cursor.at >= cursor.end;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index) {
    const auto& cursor = *static_cast<PostingCursor*>(base);
    sqlite3_result_int64(context, cursor.rows[cursor.at][static_cast<size_t>(index)]);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out) {
    *out = static_cast<PostingCursor*>(base)->rowid;
    return SQLITE_OK;
}

sqlite3_module moduleOfPostings() {
    sqlite3_module module{};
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
