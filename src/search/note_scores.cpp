#include "search/note_scores.h"

#include <string>

#include "search/sql_statement.h"

namespace qb::search {

namespace {

// Only the number of words shapes the statement; the word ids are bound.
std::string scoreSql(size_t wordCount) {
    std::string with = "WITH ";
    std::string product = "w1.n";
    std::string joins = " FROM w1";
    for (size_t k = 1; k <= wordCount; ++k) {
        const std::string w = "w" + std::to_string(k);
        const char* extreme = k == 1   ? ", min(WrdPosition) AS pos"
                              : k == 2 ? ", max(WrdPosition) AS pos"
                                       : "";
        with += (k > 1 ? ", " : "") + w + " AS (SELECT NoteId, count(*) AS n" + extreme +
                " FROM wordlex WHERE WordId = ?" + std::to_string(k) + " GROUP BY NoteId)";
        if (k == 1) continue;
        product = "(" + product + " * " + w + ".n) % 4294967296";
        joins += " JOIN " + w + " ON " + w + ".NoteId = w1.NoteId";
    }
    const std::string gap = wordCount == 1 ? "w1.pos" : "w1.pos - w2.pos";
    return with + " SELECT w1.NoteId AS a, " + product + " AS sm, " + gap + " AS cg" + joins +
           " ORDER BY a";
}

}  // namespace

std::vector<NoteScore> scoreNotes(sqlite3* db, const std::vector<int64_t>& wordIds) {
    std::vector<NoteScore> scores;
    if (wordIds.empty()) return scores;
    SqlStatement query(db, scoreSql(wordIds.size()));
    for (size_t k = 0; k < wordIds.size(); ++k) query.bind(static_cast<int>(k + 1), wordIds[k]);
    while (query.step())
        scores.push_back({query.columnInt(0), query.columnInt(1), query.columnInt(2)});
    return scores;
}

int32_t rankingOf(int64_t sm, int64_t cg) {
    uint32_t product = static_cast<uint32_t>(sm) * static_cast<uint32_t>(cg);
    if (static_cast<int32_t>(product) < 0) product = 0u - product;
    return static_cast<int32_t>(product);
}

}  // namespace qb::search
