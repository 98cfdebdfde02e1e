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

// The lexicon search stops adding rows once it has added more than this many.
inline constexpr int32_t kLexiconRowCap = 5000;

// The search over the lexicon: each note that holds every query word (see SearchQuery;
// compared without regard to case, the last word also as the start of longer words)
// becomes one note row, in note order, ranked by how often it holds them. These are the
// notes the scan search finds. A query with nothing to search for gives no rows and says
// why. An SQL failure comes back as an SQL error (see sqlError()) for the page view to
// show; the window then keeps the rows it shows.
Result<SearchResult> LexiconSearch(Lexicon& lexicon, std::u16string_view searchText,
                                   const NoteLabelLookup& findNote);

}  // namespace qb::search
