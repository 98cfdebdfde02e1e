#include "search/lexicon_search.h"

#include <memory>
#include <unordered_map>

#include "core/code_page.h"
#include "search/note_scores.h"
#include "search/search_words.h"

namespace qb::search {

namespace {

// Word ids of all the query words, or nothing when one of them is not in the lexicon.
std::optional<std::vector<int64_t>> findWordIds(Lexicon& lexicon,
                                                const std::vector<std::u16string>& words) {
    std::vector<int64_t> ids;
    for (const auto& word : words) {
        auto id = lexicon.findWordId(encodeCodePage(word, lexicon.codePage()));
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

SearchHitRecord noteRow(const NoteScore& score, const std::u16string& firstWord,
                        const NoteLabelLookup& findNote) {
    SearchHitRecord row;
    row.noteId = static_cast<int32_t>(score.a);
    row.rowKind = kNoteRow;
    row.ranking = rankingOf(score.sm, score.cg);
    row.searchText = firstWord;
    row.foundIn = kFoundInContent;
    row.ordinal = 1;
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
    notes.forEach([&](const NoteNode& node) { firstNodes->emplace(node.record.NoteId, &node); });
    return [firstNodes](int32_t noteId) -> std::optional<NoteLabel> {
        auto it = firstNodes->find(noteId);
        if (it == firstNodes->end()) return std::nullopt;
        return NoteLabel{it->second->record.Name, it->second->record.ImageIndex};
    };
}

Result<SearchResult> LexiconSearch(Lexicon& lexicon, std::u16string_view searchText,
                                   const NoteLabelLookup& findNote) {
    const auto words = fillSearchWords(searchText);
    if (words.size() > kMaxLexiconQueryWords) {
        SearchResult unchanged;
        unchanged.replacesRows = false;
        return unchanged;
    }
    return catchError([&] {
        SearchResult result;
        auto ids = findWordIds(lexicon, words);
        if (!ids || ids->empty()) return result;
        forEachNoteScore(lexicon.database(), *ids, [&](const NoteScore& score) {
            if (score.a <= 0) return true;
            result.rows.push_back({noteRow(score, words.front(), findNote), {}});
            return ++result.resultCount <= kLexiconRowCap;
        });
        return result;
    });
}

}  // namespace qb::search
