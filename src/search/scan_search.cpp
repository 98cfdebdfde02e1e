#include "search/scan_search.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "core/code_page.h"
#include "search/query_hits.h"
#include "search/search_query.h"
#include "search/search_words.h"

namespace qb::search {

namespace {

struct Query {
    QueryHits hits;
    std::u16string rowText;

    const SearchQuery& words() const { return hits.query(); }
};

SearchHitRecord rowFor(const TNoteRecord& note, const Query& query) {
    SearchHitRecord row;
    row.noteId = note.NoteId;
    row.noteName = note.Name;
    row.iconIndex = note.ImageIndex;
    row.searchText = query.rowText;
    return row;
}

// The hits are found before their rows are made, so that the rows of a note take one
// block of the size they need: the rows stay until the result goes, and memory grown
// into and left behind would be fresh pages touched for nothing.
void addHitRows(SearchRow& row, const Query& query, std::u16string_view plainText,
                std::u16string& upper, std::vector<QueryHit>& hits, std::u16string& snippet) {
    query.hits.findInto(plainText, kMaxHitRowsBeforeStop + 1, upper, hits);
    // Each snippet is made in `snippet` and copied into the row's one buffer, reserved
    // for the longest they can be: pages beyond what they fill are never touched.
    row.hitSnippets.reserve(hits.size(), hits.size() * (kSnippetLength + 6));
    for (const QueryHit& hit : hits) {
        snippetInto(snippet, plainText, static_cast<int32_t>(hit.start + 1));
        row.hitSnippets.push_back(snippet);
    }
}

// What a searching thread keeps from note to note, so that the long texts of a note
// reuse the memory of the note before instead of touching fresh pages.
struct NoteScratch {
    std::u16string plainText;
    std::u16string upper;
    std::vector<QueryHit> hits;
    std::u16string snippet;
};

// The note's row, or nothing when the note does not hold every query word. The note's
// words are those the index holds of it: its name's and its content's.
std::optional<SearchRow> searchNote(const TNoteRecord& note, const Query& query,
                                    NoteContentReader& reader, NoteScratch& scratch) {
    NoteWordMatch match(query.words());
    const bool hasContent = note.Kind == nkRichText && !note.ContentStream.empty();
    // The content is read once: its plain text waits in the scratch for the hit rows.
    if (hasContent)
        reader.wordTextsAndPlainTextInto(
            note, [&match](std::string_view text) { match.addText(text); }, scratch.plainText);
    forEachNameWord(note.Name, query.words().codePage,
                    [&match](std::string_view word) { match.addWord(word); });
    if (!match.counts().allFound()) return std::nullopt;
    SearchRow row{rowFor(note, query), {}};
    row.note.ranking = match.counts().occurrences();
    row.note.wholeWords = match.counts().allWhole();
    row.note.foundIn = kFoundInName;
    if (hasContent) {
        addHitRows(row, query, scratch.plainText, scratch.upper, scratch.hits, scratch.snippet);
        if (!row.hitSnippets.empty()) row.note.foundIn = kFoundInContent;
    }
    return row;
}

}  // namespace

std::u16string snippetAt(std::u16string_view plainText, int32_t position) {
    std::u16string text;
    snippetInto(text, plainText, position);
    return text;
}

void snippetInto(std::u16string& out, std::u16string_view plainText, int32_t position) {
    const size_t from = std::min(static_cast<size_t>(std::max(position, 1) - 1), plainText.size());
    // Line breaks are blanks, so trimming before they go trims the same characters.
    const std::u16string_view piece = trimBlanks(plainText.substr(from, kSnippetLength));
    out.assign(position > 1 ? u"..." : u"");
    const size_t start = out.size();
    out.append(piece);
    std::replace(out.begin() + static_cast<ptrdiff_t>(start), out.end(), u'\r', u' ');
    out.erase(std::remove(out.begin() + static_cast<ptrdiff_t>(start), out.end(), u'\n'),
              out.end());
    out += u"...";
}

namespace {

class CollectingObserver : public ScanObserver {
public:
    bool noteSearched(size_t, size_t, SearchRow* row) override {
        if (row) rows.push_back(std::move(*row));
        return true;
    }
    std::vector<SearchRow> rows;
};

// Searches the notes on one thread per reader and reports them in tree order. A
// thread takes the next note in tree order, searches it, and then reports every note
// from the oldest unreported one on that has finished, so that rows arrive in tree
// order, the first as soon as its note is done, and the observer is never called by two
// threads at once. An error stops the search when its note's turn to be reported comes,
// so that the rows reported before it are those of the one-thread search.
class OrderedScan {
public:
    OrderedScan(const NoteTree& notes, const NotePasswordGate& passwords, const Query& query,
                ScanObserver& observer)
        : notes_(notes),
          passwords_(passwords),
          query_(query),
          observer_(observer),
          next_(notes.first()) {}

    void work(NoteContentReader& reader) {
        NoteScratch scratch;
        for (;;) {
            const auto [index, node] = claim();
            if (!node) return;
            Finished done;
            try {
                if (passwords_.isOpen(*node) && node->record.Kind != nkOther)
                    done.row = searchNote(node->record, query_, reader, scratch);
            } catch (...) {
                done.error = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            finished_.emplace(index, std::move(done));
            reportInOrder();
        }
    }

    int32_t take() {
        if (error_) std::rethrow_exception(error_);
        return resultCount_;
    }

private:
    struct Finished {
        std::optional<SearchRow> row;
        std::exception_ptr error;
    };

    std::pair<size_t, const NoteNode*> claim() {
        std::lock_guard lock(mutex_);
        if (stopped_ || !next_ || observer_.cancelled()) return {0, nullptr};
        const NoteNode* node = next_;
        next_ = next_->next();
        return {claimed_++, node};
    }

    // Called with the mutex held.
    void reportInOrder() {
        for (auto it = finished_.find(reported_); !stopped_ && it != finished_.end();
             it = finished_.find(reported_)) {
            Finished done = std::move(it->second);
            finished_.erase(it);
            if (done.error) {
                error_ = done.error;
                stopped_ = true;
                return;
            }
            if (done.row) ++resultCount_;
            if (!observer_.noteSearched(++reported_, notes_.size(),
                                        done.row ? &*done.row : nullptr))
                stopped_ = true;
        }
    }

    const NoteTree& notes_;
    const NotePasswordGate& passwords_;
    const Query& query_;
    ScanObserver& observer_;
    std::mutex mutex_;
    const NoteNode* next_;
    size_t claimed_ = 0;
    size_t reported_ = 0;
    std::map<size_t, Finished> finished_;  // searched, waiting for their turn
    bool stopped_ = false;
    std::exception_ptr error_;
    int32_t resultCount_ = 0;
};

}  // namespace

Result<SearchResult> ScanSearch(const NoteTree& notes, const NotePasswordGate& passwords,
                                NoteContentReader& reader, std::u16string_view searchText) {
    CollectingObserver observer;
    NoteContentReader* const readers[] = {&reader};
    auto count = ScanSearch(notes, passwords, readers, searchText, observer);
    if (!count) return count.error();
    return SearchResult{std::move(observer.rows), count.value(),
                        readSearchQuery(searchText, systemAnsiCodePage()).problem};
}

Result<int32_t> ScanSearch(const NoteTree& notes, const NotePasswordGate& passwords,
                           std::span<NoteContentReader* const> readers,
                           std::u16string_view searchText, ScanObserver& observer) {
    return catchError([&] {
        const Query query{QueryHits(searchText), scanSearchText(searchText)};
        if (query.words().problem != QueryProblem::None) return 0;
        OrderedScan scan(notes, passwords, query, observer);
        {
            std::vector<std::jthread> helpers;
            for (size_t i = 1; i < readers.size(); ++i)
                helpers.emplace_back([&scan, reader = readers[i]] { scan.work(*reader); });
            if (!readers.empty()) scan.work(*readers.front());
        }
        return scan.take();
    });
}

}  // namespace qb::search
