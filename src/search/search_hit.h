#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qb::search {

// Where a scan search found the words; the lexicon search always reports Content.
enum FoundIn : int32_t {
    kFoundInName = 0,
    kFoundInExtraText1 = 1,
    kFoundInDescription = 2,
    kFoundInExtraText2 = 3,
    kFoundInContent = 4,
};

enum RowKind : int32_t { kNoteRow = 0, kHitRow = 1 };

// One row of the search result list.
struct SearchHitRecord {
    int32_t noteId = 0;
    int32_t rowKind = kNoteRow;
    // Lexicon search: the Ranking; scan-search note row: its number of hit rows.
    int32_t ranking = 0;
    int32_t iconIndex = 0;
    std::u16string noteName;
    std::u16string snippet;
    int32_t ordinal = 1;
    std::u16string searchText;
    int32_t foundIn = kFoundInContent;

    bool operator==(const SearchHitRecord&) const = default;
};

// A note row and the hit rows under it. A hit row is kept as its snippet only: a scan
// search keeps hundreds of thousands of them, and all else in a hit row is its note
// row's or its place under it (see hitRecord).
struct SearchRow {
    SearchHitRecord note;
    std::vector<std::u16string> hitSnippets;

    bool operator==(const SearchRow&) const = default;
};

// The whole record of the hit row at `index` under `row`.
SearchHitRecord hitRecord(const SearchRow& row, size_t index);

// What a search hands to the window. When `replacesRows` is false the window keeps the
// rows and the result count it shows (a query of too many words).
struct SearchResult {
    bool replacesRows = true;
    std::vector<SearchRow> rows;
    int32_t resultCount = 0;
};

// The name and icon of a note, as the result rows show them.
struct NoteLabel {
    std::u16string name;
    int32_t iconIndex = 0;
};

}  // namespace qb::search
