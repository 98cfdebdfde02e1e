#pragma once

#include <span>
#include <string>
#include <string_view>

#include "book/note_tree.h"
#include "book/password.h"
#include "core/result.h"
#include "search/note_content.h"
#include "search/search_hit.h"

namespace qb::search {

// A note row gets at most this many hit rows and one more.
inline constexpr int32_t kMaxHitRowsBeforeStop = 100;
// Characters of plain text a snippet starts from.
inline constexpr size_t kSnippetLength = 50;

// The search that reads the notes: every note in tree order, except those behind a
// password other than the remembered one and those of kind nkOther, is read into the
// words the word index holds of it (its name's and, for rich text, its content's), and
// it gives a note row when it holds every query word (see SearchQuery), so that it finds
// the notes the lexicon search finds. Where its plain text shows the words, hit rows
// with snippets go under the row. The result count is the number of note rows. A query
// with nothing to search for searches no note and says why. An error while a note's
// content is loaded ends the search and comes back as the error.
Result<SearchResult> ScanSearch(const NoteTree& notes, const NotePasswordGate& passwords,
                                NoteContentReader& reader, std::u16string_view searchText);

// Follows a scan search note by note, for a caller that shows rows as they come and
// may stop the search (a new query). Called on the searching threads, one at a time.
class ScanObserver {
public:
    virtual ~ScanObserver() = default;
    // After each note of the tree, in tree order: how many notes were visited out of
    // all, and the row the note gave (null when it gave none), which is the observer's
    // to keep: the search holds no copy. Answering false ends the search there.
    virtual bool noteSearched(size_t visited, size_t total, SearchRow* row) = 0;
    // Asked before each note is taken up, possibly by several threads at once: true ends
    // the search without waiting for the notes before it to be reported.
    virtual bool cancelled() const { return false; }
};
// The same search with its rows handed to the observer on one thread per reader (the
// caller's thread is one of them), each reader used by its thread alone. Rows and
// observer calls are those of the search on one thread; an error is reported once the
// notes before it are. Answers the number of rows reported.
Result<int32_t> ScanSearch(const NoteTree& notes, const NotePasswordGate& passwords,
                           std::span<NoteContentReader* const> readers,
                           std::u16string_view searchText, ScanObserver& observer);

// The text around a hit at a 1-based position of the plain text.
std::u16string snippetAt(std::u16string_view plainText, int32_t position);
// The same, written over `out`, whose memory is kept for the next.
void snippetInto(std::u16string& out, std::u16string_view plainText, int32_t position);

}  // namespace qb::search
