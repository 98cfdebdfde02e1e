/*
 * Turns a typed search into note rows: the text is read into query words, each is resolved to
 * lexicon word ids, and the per-note scores of those ids become rows. The search ends early when
 * the query has a problem or one of its words matches nothing, and both give a result without
 * rows, not an error. Names and icons come from the lookup passed in, so the search itself needs
 * no tree.
 */
#include "search/lexicon_search.h"

#include <memory>
#include <unordered_map>

#include "core/code_page.h"
#include "search/note_scores.h"
#include "search/search_query.h"

namespace qb::search {

namespace {

// For each query word, the words of the lexicon it matches; nothing when one matches none.
std::optional<std::vector<std::vector<WordMatch>>> findWords(Lexicon& lexicon,
                                                             const SearchQuery& query) {
    std::vector<std::vector<WordMatch>> words;
    for (const QueryWord& word : query.words) {
        if (word.prefix) {
            words.push_back(lexicon.findWordsStartingWith(word.upper));
        } else {
            words.emplace_back();
            if (auto id = lexicon.findWordId(word.upper)) words.back().push_back({*id, true});
        }
        // A hit must hold each query word, so one without a match settles the search before any
        // note list is read.
        if (words.back().empty()) return std::nullopt;
    }
    return words;
}

SearchHitRecord noteRow(const NoteScore& score, const std::u16string& firstWord,
                        const NoteLabelLookup& findNote) {
    SearchHitRecord row;
    row.noteId = score.noteId;
    row.rowKind = kNoteRow;
    row.ranking = score.occurrences;
    row.wholeWords = score.wholeWords;
    row.searchText = firstWord;
    row.foundIn = kFoundInContent;
    row.ordinal = 1;
    // A note the lookup does not know still gets its row, with name and icon left at their
    // defaults.
    if (auto label = findNote(row.noteId)) {
        row.noteName = label->name;
        row.iconIndex = label->iconIndex;
    }
    return row;
}

}  // namespace

// One walk of the tree maps each identifier to its first note in tree order, as
// FindNoteById finds it, so that thousands of rows do not walk the tree each.
NoteLabelLookup noteLabelsOf(const NoteTree& notes) {
    auto firstNodes = std::make_shared<std::unordered_map<int32_t, const NoteNode*>>();
    // emplace keeps an entry that is already there, so of two nodes with one id the earlier wins.
    notes.forEach([&](const NoteNode& node) { firstNodes->emplace(node.record.NoteId, &node); });
    return [firstNodes](int32_t noteId) -> std::optional<NoteLabel> {
        auto it = firstNodes->find(noteId);
        if (it == firstNodes->end()) return std::nullopt;
        return NoteLabel{it->second->record.Name, it->second->record.ImageIndex};
    };
}

Result<SearchResult> LexiconSearch(Lexicon& lexicon, std::u16string_view searchText,
                                   const NoteLabelLookup& findNote) {
    return catchError([&] {
        SearchResult result;
        const SearchQuery query = readSearchQuery(searchText, lexicon.codePage());
        result.problem = query.problem;
        if (query.problem != QueryProblem::None) return result;
        const auto words = findWords(lexicon, query);
        if (!words) return result;
        const std::u16string firstWord = decodeCodePage(query.words.front().upper, query.codePage);
        forEachNoteScore(lexicon.database(), *words, [&](const NoteScore& score) {
            // Answering true passes over such a note without counting it and goes on with the
            // next.
            if (score.noteId <= 0) return true;
            result.rows.push_back({noteRow(score, firstWord, findNote), {}});
            // The row is added before it is counted: the 5000th still answers true, the 5001st
            // false, so a capped result has 5001 rows.
            return ++result.resultCount <= kLexiconRowCap;
        });
        return result;
    });
}

}  // namespace qb::search
