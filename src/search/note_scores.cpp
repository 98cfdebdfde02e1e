#include "search/note_scores.h"

#include <string>

#include "search/sql_statement.h"

namespace qb::search {

namespace {

// Only the number of words shapes the statement; the word ids are bound. The first
// word's notes are read in note order and every other word is looked up per note.
std::string scoreSql(size_t wordCount) {
    std::string product = "s1.Occurrences";
    std::string joins = " FROM wordnote AS s1";
    for (size_t k = 2; k <= wordCount; ++k) {
        const std::string s = "s" + std::to_string(k);
        product = "(" + product + " * " + s + ".Occurrences) % 4294967296";
        joins += " JOIN wordnote AS " + s + " ON " + s + ".WordId = ?" + std::to_string(k) +
                 " AND " + s + ".NoteId = s1.NoteId";
    }
    const std::string gap =
        wordCount == 1 ? "s1.FirstPosition" : "s1.FirstPosition - s2.LastPosition";
    return "SELECT s1.NoteId AS a, " + product + " AS sm, " + gap + " AS cg" + joins +
           " WHERE s1.WordId = ?1 ORDER BY a";
}

}  // namespace

void forEachNoteScore(sqlite3* db, const std::vector<int64_t>& wordIds,
                      const std::function<bool(const NoteScore&)>& onScore) {
    if (wordIds.empty()) return;
    SqlStatement query(db, scoreSql(wordIds.size()));
    for (size_t k = 0; k < wordIds.size(); ++k) query.bind(static_cast<int>(k + 1), wordIds[k]);
    while (query.step())
        if (!onScore({query.columnInt(0), query.columnInt(1), query.columnInt(2)})) return;
}

std::vector<NoteScore> scoreNotes(sqlite3* db, const std::vector<int64_t>& wordIds) {
    std::vector<NoteScore> scores;
    forEachNoteScore(db, wordIds, [&](const NoteScore& score) {
        scores.push_back(score);
        return true;
    });
    return scores;
}

int32_t rankingOf(int64_t sm, int64_t cg) {
    uint32_t product = static_cast<uint32_t>(sm) * static_cast<uint32_t>(cg);
    if (static_cast<int32_t>(product) < 0) product = 0u - product;
    return static_cast<int32_t>(product);
}

}  // namespace qb::search
