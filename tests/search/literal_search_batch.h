/*
 * Scores notes by a full join of word occurrences written out as SQL text. `literalSearchBatch`
 * writes the statements; `literalScoreNotes` runs them on the given database and groups the rows
 * they leave in `tmpFinalRes`. The tables stay in the database, so a later batch drops those it is
 * about to create.
 */
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "search/engine_sql.h"
#include "search/note_scores.h"
#include "search/sql_statement.h"

namespace qb::search {

// The lexicon search as the reader first wrote it: one temporary table per word and one
// row per combination of occurrences. Kept as the oracle the fast form must agree with.
inline std::string literalSearchBatch(const std::vector<int64_t>& wordIds) {
    // Needs at least one id: an empty list would leave `from` without a table.
    const size_t n = wordIds.size();
    std::string batch;
    for (size_t k = 1; k <= n; ++k) {
        const std::string table = "tmpSearchRes" + std::to_string(k);
        batch += "drop table " + table + "; \r\n";
        batch += "create table " + table +
                 " (id AutoInc, NoteId Integer, WordId Integer, WrdPosition Integer); \r\n";
        batch += "insert into " + table + " " +
                 " SELECT NoteId, WordId, WrdPosition FROM wordlex WHERE WordId=" +
                 std::to_string(wordIds[k - 1]) + "; \r\n";
    }
    batch += "drop table tmpFinalRes; \r\n";
    batch += "create table tmpFinalRes (id AutoInc, a Integer, c Integer); \r\n";
    batch += "insert into tmpFinalRes ";
    // `c` is the distance between the first two words, or the plain position for a single word.
    // With the first word at 4 and 9 and the second at 5, the note gets rows -1 and 4, hence a
    // count of 2 and a minimum of -1.
    batch += n >= 2 ? "select f1.NoteId as a, f1.WrdPosition-f2.WrdPosition as c from "
                    : "select f1.NoteId as a, f1.WrdPosition as c from ";
    for (size_t k = 1; k <= n; ++k)
        batch += (k > 1 ? ", " : "") + ("tmpSearchRes" + std::to_string(k)) + " as f" +
                 std::to_string(k) + " ";
    if (n >= 2) {
        batch += "where ";
        batch += "f1.NoteId = f2.NoteId ";
        for (size_t k = 3; k <= n; ++k)
            batch += " AND f1.NoteId = f" + std::to_string(k) + ".NoteId ";
    }
    return batch;
}

inline std::vector<NoteScore> literalScoreNotes(sqlite3* db, const std::vector<int64_t>& wordIds) {
    // The inserts supply one value fewer than their tables have columns, which SQLite itself
    // refuses, so the batch goes through `runEngineBatch`.
    runEngineBatch(db, literalSearchBatch(wordIds)).value();
    SqlStatement grouped(db,
                         "select a, count(*) as sm, min(c) as cg from tmpFinalRes group by a; ");
    std::vector<NoteScore> scores;
    while (grouped.step())
        scores.push_back({grouped.columnInt(0), grouped.columnInt(1), grouped.columnInt(2)});
    // Grouping leaves one row per note, so sorting by `a` gives one fixed order to compare.
    std::sort(scores.begin(), scores.end(), [](auto& x, auto& y) { return x.a < y.a; });
    return scores;
}

}  // namespace qb::search
