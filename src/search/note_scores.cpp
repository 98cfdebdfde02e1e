#include "search/note_scores.h"

#include <algorithm>
#include <memory>

#include "search/search_query.h"
#include "search/sql_statement.h"

namespace qb::search {

namespace {

// The notes that hold one word, in note order, read as they are needed.
class WordNotes {
public:
    WordNotes(sqlite3* db, const WordMatch& word)
        : notes_(db, "SELECT NoteId, Occurrences FROM wordnote WHERE WordId = ?1 ORDER BY NoteId"),
          whole_(word.whole) {
        notes_.bind(1, word.id);
        next();
    }

    bool atEnd() const { return atEnd_; }
    int64_t note() const { return note_; }
    int64_t occurrences() const { return occurrences_; }
    bool whole() const { return whole_; }
    void next() {
        atEnd_ = !notes_.step();
        if (atEnd_) return;
        note_ = notes_.columnInt(0);
        occurrences_ = notes_.columnInt(1);
    }

private:
    SqlStatement notes_;
    bool whole_;
    bool atEnd_ = false;
    int64_t note_ = 0;
    int64_t occurrences_ = 0;
};

// The notes that hold any of the words one query word matches, in note order.
class QueryWordNotes {
public:
    QueryWordNotes(sqlite3* db, const std::vector<WordMatch>& words) {
        for (const WordMatch& word : words) words_.push_back(std::make_unique<WordNotes>(db, word));
    }

    // The first note at or after `note` that holds one of the words; none: false.
    bool skipTo(int64_t note) {
        bool any = false;
        for (auto& word : words_) {
            while (!word->atEnd() && word->note() < note) word->next();
            any = any || !word->atEnd();
        }
        return any;
    }
    int64_t note() const {
        int64_t first = INT64_MAX;
        for (const auto& word : words_)
            if (!word->atEnd()) first = std::min(first, word->note());
        return first;
    }
    // Counts what `note` holds of the words and moves past it.
    void take(int64_t note, QueryWordCounts& counts, size_t queryWord) {
        for (auto& word : words_)
            if (!word->atEnd() && word->note() == note) {
                counts.add(queryWord, word->occurrences(), word->whole());
                word->next();
            }
    }

private:
    std::vector<std::unique_ptr<WordNotes>> words_;
};

}  // namespace

// The query words' note lists are walked side by side, each skipping to the furthest
// note any of them is at, so that a result cut short reads no further than its last note.
void forEachNoteScore(sqlite3* db, const std::vector<std::vector<WordMatch>>& wordsOf,
                      const std::function<bool(const NoteScore&)>& onScore) {
    if (wordsOf.empty()) return;
    std::vector<QueryWordNotes> queryWords;
    for (const auto& words : wordsOf) queryWords.emplace_back(db, words);
    int64_t note = INT64_MIN;
    for (;;) {
        int64_t furthest = note;
        for (auto& queryWord : queryWords) {
            if (!queryWord.skipTo(furthest)) return;
            furthest = std::max(furthest, queryWord.note());
        }
        if (furthest != note) {
            note = furthest;
            continue;
        }
        QueryWordCounts counts(queryWords.size());
        for (size_t k = 0; k < queryWords.size(); ++k) queryWords[k].take(note, counts, k);
        if (!onScore({static_cast<int32_t>(note), counts.occurrences(), counts.allWhole()})) return;
    }
}

}  // namespace qb::search
