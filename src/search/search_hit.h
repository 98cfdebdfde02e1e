#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_query.h"

namespace qb::search {

// Where a scan search found the words: Content when the note's text shows them (it has
// hit rows), else Name. The lexicon search always reports Content. The other places
// are those of earlier versions, which also searched a note's further texts.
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
    // Note row: how often the note holds the query words, in its name and its content.
    int32_t ranking = 0;
    int32_t iconIndex = 0;
    std::u16string noteName;
    std::u16string snippet;
    int32_t ordinal = 1;
    std::u16string searchText;
    int32_t foundIn = kFoundInContent;
    // Every query word occurs as a whole word, not only as the start of longer words:
    // such notes rank above the others, whatever their ranking.
    bool wholeWords = true;

    bool operator==(const SearchHitRecord&) const = default;
};

// The snippets of a note's hit rows, in one buffer: a scan search keeps hundreds of
// thousands of them, and a string each would cost an allocation and its overhead apiece.
class HitSnippets {
public:
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::u16string_view operator[](size_t i) const {
        const size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::u16string_view(text_).substr(start, ends_[i] - start);
    }
    // Room for `count` snippets of `characters` in all, so that the buffer is made once.
    void reserve(size_t count, size_t characters) {
        ends_.reserve(count);
        text_.reserve(characters);
    }
    void push_back(std::u16string_view snippet) {
        text_ += snippet;
        ends_.push_back(static_cast<uint32_t>(text_.size()));
    }
    bool operator==(const HitSnippets&) const = default;

private:
    std::u16string text_;
    std::vector<uint32_t> ends_;
};

// A note row and the hit rows under it. A hit row is kept as its snippet only: a scan
// search keeps hundreds of thousands of them, and all else in a hit row is its note
// row's or its place under it (see hitRecord).
struct SearchRow {
    SearchHitRecord note;
    HitSnippets hitSnippets;

    bool operator==(const SearchRow&) const = default;
};

// The whole record of the hit row at `index` under `row`.
SearchHitRecord hitRecord(const SearchRow& row, size_t index);

// What a search hands to the window: the note rows, how many there are (what the
// caption counts), and, when nothing was searched, why.
struct SearchResult {
    std::vector<SearchRow> rows;
    int32_t resultCount = 0;
    QueryProblem problem = QueryProblem::None;
};

// The name and icon of a note, as the result rows show them.
struct NoteLabel {
    std::u16string name;
    int32_t iconIndex = 0;
};

}  // namespace qb::search
