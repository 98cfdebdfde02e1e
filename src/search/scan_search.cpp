#include "search/scan_search.h"

#include <algorithm>
#include <optional>

#include "search/query_match.h"
#include "search/search_words.h"

namespace qb::search {

namespace {

struct Query {
    std::vector<std::u16string> upperWords;
    std::u16string rowText;
};

// Position of the all-words match in a text, limited to its length when asked.
int32_t matchText(const Query& query, std::u16string_view text, bool limitToLength) {
    int32_t limit = limitToLength ? static_cast<int32_t>(text.size()) : -1;
    return matchUpperCased(MatchMode::AllWords, 1, limit, upperForMatching(text), query.upperWords);
}

SearchHitRecord rowFor(const TNoteRecord& note, const Query& query) {
    SearchHitRecord row;
    row.noteId = note.NoteId;
    row.noteName = note.Name;
    row.iconIndex = note.ImageIndex;
    row.searchText = query.rowText;
    return row;
}

void addHitRows(SearchRow& row, const Query& query, std::u16string_view plainText,
                int32_t firstHit) {
    const std::u16string upper = upperForMatching(plainText);
    for (int32_t hit = firstHit; hit != -1;) {
        SearchHitRecord record = row.note;
        record.rowKind = kHitRow;
        record.ranking = 0;
        record.ordinal = static_cast<int32_t>(row.hits.size()) + 1;
        record.snippet = snippetAt(plainText, hit);
        row.hits.push_back(std::move(record));
        if (++row.note.ranking > kMaxHitRowsBeforeStop) break;
        hit = matchUpperCased(MatchMode::AnyWord, hit + 1, -1, upper, query.upperWords);
    }
}

// The note's row, or nothing when the note does not match.
std::optional<SearchRow> searchNote(const TNoteRecord& note, const Query& query,
                                    NoteContentReader& reader) {
    std::optional<int32_t> foundIn;
    if (matchText(query, note.Name, true) != -1) foundIn = kFoundInName;
    const std::u16string* furtherTexts[] = {&note.ExtraText1, &note.Description, &note.ExtraText2};
    const int32_t furtherPlaces[] = {kFoundInExtraText1, kFoundInDescription, kFoundInExtraText2};
    for (int i = 0; i < 3; ++i)
        if (matchText(query, *furtherTexts[i], false) != -1) foundIn = furtherPlaces[i];
    std::u16string plainText;
    int32_t firstHit = -1;
    if (note.Kind == nkRichText && !note.ContentStream.empty()) {
        plainText = reader.plainText(note);
        firstHit = matchText(query, plainText, true);
        if (firstHit != -1) foundIn = kFoundInContent;
    }
    if (!foundIn) return std::nullopt;
    SearchRow row{rowFor(note, query), {}};
    row.note.foundIn = *foundIn;
    if (firstHit != -1) addHitRows(row, query, plainText, firstHit);
    return row;
}

}  // namespace

std::u16string snippetAt(std::u16string_view plainText, int32_t position) {
    const size_t from = std::min(static_cast<size_t>(std::max(position, 1) - 1), plainText.size());
    std::u16string text;
    for (char16_t c : plainText.substr(from, kSnippetLength)) {
        if (c == u'\n') continue;
        text += c == u'\r' ? u' ' : c;
    }
    text = std::u16string(trimBlanks(text));
    return position > 1 ? u"..." + text + u"..." : text + u"...";
}

namespace {

class NoObserver : public ScanObserver {
public:
    bool noteSearched(size_t, size_t, const SearchRow*) override { return true; }
};

}  // namespace

Result<SearchResult> ScanSearch(const NoteTree& notes, const NotePasswordGate& passwords,
                                NoteContentReader& reader, std::u16string_view searchText) {
    NoObserver observer;
    return ScanSearch(notes, passwords, reader, searchText, observer);
}

Result<SearchResult> ScanSearch(const NoteTree& notes, const NotePasswordGate& passwords,
                                NoteContentReader& reader, std::u16string_view searchText,
                                ScanObserver& observer) {
    return catchError([&] {
        const Query query{upperForMatching(fillSearchWords(searchText)),
                          scanSearchText(searchText)};
        SearchResult result;
        size_t visited = 0;
        for (NoteNode* node = notes.first(); node; node = node->next()) {
            std::optional<SearchRow> row;
            if (passwords.isOpen(*node) && node->record.Kind != nkOther)
                row = searchNote(node->record, query, reader);
            if (row) {
                result.resultCount += static_cast<int32_t>(row->hits.size());
                result.rows.push_back(std::move(*row));
            }
            if (!observer.noteSearched(++visited, notes.size(),
                                       row ? &result.rows.back() : nullptr))
                break;
        }
        return result;
    });
}

}  // namespace qb::search
