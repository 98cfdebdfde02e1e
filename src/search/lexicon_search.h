#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "book/note_tree.h"
#include "core/result.h"
#include "search/lexicon.h"
#include "search/search_hit.h"

namespace qb::search {

// Finds a note's name and icon by its identifier (the first note in tree order that has
// it), or nothing.
using NoteLabelLookup = std::function<std::optional<NoteLabel>(int32_t noteId)>;
// Looks labels up in a note tree, which must outlive the lookup and keep its notes.
NoteLabelLookup noteLabelsOf(const NoteTree& notes);

// Query texts of this many words or more leave the result list as it is.
inline constexpr size_t kMaxLexiconQueryWords = 9;
// The lexicon search stops adding rows once it has added more than this many.
inline constexpr int32_t kLexiconRowCap = 5000;

// The search over the lexicon: every query word must be a known word (compared without
// regard to case); each note that holds them all becomes one note row ranked by
// |sm × cg| (see scoreNotes), in note order. Unknown, short or stop words give no rows.
// An SQL failure comes back as an SQL error (see sqlError()) for the page view to show;
// the window then keeps the rows it shows.
Result<SearchResult> LexiconSearch(Lexicon& lexicon, std::u16string_view searchText,
                                   const NoteLabelLookup& findNote);

}  // namespace qb::search
