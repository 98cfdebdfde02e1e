#include "search/scan_search.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "core/code_page.h"
#include "richtext/text_export.h"
#include "search/ansi_case.h"
#include "search/query_match.h"
#include "search/search_query.h"
#include "search/search_words.h"

namespace qb::search {

namespace {

struct Query {
    SearchQuery words;
    // The query words as the upper-cased plain text spells them, for the hit rows.
    std::vector<std::u16string> upperText;
    // Each character's capital in the upper-cased plain text, by the character, or
    // AnsiCase::kThroughBytes.
    std::vector<char16_t> capitals;
    // Whether a capital is the first character of one of upperText, by the capital: the
    // hit rows look further only where one stands. One byte each, as it is read for every
    // character of every note.
    std::vector<char> firstCharacters;
    std::u16string rowText;
};

Query queryOf(std::u16string_view searchText) {
    const int codePage = systemAnsiCodePage();
    Query query{readSearchQuery(searchText, codePage),
                {},
                AnsiCase::forCodePage(codePage).capitalsByCharacter(),
                std::vector<char>(0x10000),
                scanSearchText(searchText)};
    for (const QueryWord& word : query.words.words) {
        query.upperText.push_back(decodeCodePage(word.upper, codePage));
        if (!query.upperText.back().empty()) query.firstCharacters[query.upperText.back()[0]] = 1;
    }
    return query;
}

// Whether the character separates words: the delimiters of the index's words, as the
// code page's characters, and the line breaks and tabs that stand between the
// document's items.
bool separatesWords(char16_t c) {
    return c < u' ' || (c < 0x80 && rich::isWordDelimiter(static_cast<unsigned char>(c))) ||
           c == 0xA0 || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D;
}

// Whether a query word starts at `at` of the upper-cased text of `size` characters that
// `upperAt` gives character by character.
template <typename UpperAt>
bool startsQueryWord(const Query& query, size_t size, const UpperAt& upperAt, size_t at) {
    if (at > 0 && !separatesWords(upperAt(at - 1))) return false;
    for (size_t k = 0; k < query.upperText.size(); ++k) {
        const std::u16string& word = query.upperText[k];
        if (word.size() > size - at) continue;
        size_t same = 0;
        while (same < word.size() && upperAt(at + same) == word[same]) ++same;
        if (same < word.size()) continue;
        const size_t end = at + word.size();
        if (query.words.words[k].prefix || end == size || separatesWords(upperAt(end))) return true;
    }
    return false;
}

// The 1-based positions where query words start in that text, up to one more than a
// note's hit rows. False, as soon as it meets one, when `upperAt` gives a character as
// AnsiCase::kThroughBytes.
template <typename UpperAt>
bool findHits(const Query& query, size_t size, const UpperAt& upperAt,
              std::vector<int32_t>& positions) {
    positions.clear();
    for (size_t at = 0; at < size; ++at) {
        const char16_t capital = upperAt(at);
        if (!query.firstCharacters[capital]) {
            if (capital == AnsiCase::kThroughBytes) return false;
            continue;
        }
        if (!startsQueryWord(query, size, upperAt, at)) continue;
        positions.push_back(static_cast<int32_t>(at + 1));
        if (positions.size() > static_cast<size_t>(kMaxHitRowsBeforeStop)) break;
    }
    return true;
}

// Most texts upper-case character by character and are read in place; the others are
// upper-cased whole first, as some of their characters go through the bytes together
// (and an upper-cased text never holds kThroughBytes, which no code page holds).
void findHits(const Query& query, std::u16string_view plainText, std::u16string& upper,
              std::vector<int32_t>& positions) {
    const auto inPlace = [&](size_t at) { return query.capitals[plainText[at]]; };
    if (findHits(query, plainText.size(), inPlace, positions)) return;
    upperForMatching(plainText, upper);
    findHits(
        query, upper.size(), [&upper](size_t at) { return upper[at]; }, positions);
}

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
                std::u16string& upper, std::vector<int32_t>& positions, std::u16string& snippet) {
    findHits(query, plainText, upper, positions);
    // Each snippet is made in `snippet` and copied into the row's one buffer, reserved
    // for the longest they can be: pages beyond what they fill are never touched.
    row.hitSnippets.reserve(positions.size(), positions.size() * (kSnippetLength + 6));
    for (const int32_t position : positions) {
        snippetInto(snippet, plainText, position);
        row.hitSnippets.push_back(snippet);
    }
}

// What a searching thread keeps from note to note, so that the long texts of a note
// reuse the memory of the note before instead of touching fresh pages.
struct NoteScratch {
    std::u16string plainText;
    std::u16string upper;
    std::vector<int32_t> hitPositions;
    std::u16string snippet;
};

// The note's row, or nothing when the note does not hold every query word. The note's
// words are those the index holds of it: its name's and its content's.
std::optional<SearchRow> searchNote(const TNoteRecord& note, const Query& query,
                                    NoteContentReader& reader, NoteScratch& scratch) {
    NoteWordMatch match(query.words);
    const bool hasContent = note.Kind == nkRichText && !note.ContentStream.empty();
    // The content is read once: its plain text waits in the scratch for the hit rows.
    if (hasContent)
        reader.wordTextsAndPlainTextInto(
            note, [&match](std::string_view text) { match.addText(text); }, scratch.plainText);
    forEachNameWord(note.Name, query.words.codePage,
                    [&match](std::string_view word) { match.addWord(word); });
    if (!match.counts().allFound()) return std::nullopt;
    SearchRow row{rowFor(note, query), {}};
    row.note.ranking = match.counts().occurrences();
    row.note.wholeWords = match.counts().allWhole();
    row.note.foundIn = kFoundInName;
    if (hasContent) {
        addHitRows(row, query, scratch.plainText, scratch.upper, scratch.hitPositions,
                   scratch.snippet);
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
        const Query query = queryOf(searchText);
        if (query.words.problem != QueryProblem::None) return 0;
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
