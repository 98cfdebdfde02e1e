#include "search/search_query.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/code_page.h"
#include "richtext/text_export.h"
#include "search/lexicon.h"

namespace qb::search {

SearchQuery readSearchQuery(std::u16string_view searchText, int codePage) {
    SearchQuery query;
    query.codePage = codePage;
    std::vector<std::string_view> tokens;
    // Characters the code page lacks become '?', a delimiter, so a lone surrogate or a
    // script the index cannot hold splits words instead of matching anything.
    std::string bytes = encodeCodePage(searchText, codePage);
    // A note's tabs and line breaks stand between items, which words never span.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    rich::splitWords(bytes, [&](std::string_view token) {
        tokens.push_back(token);
        return true;
    });
    const AnsiCase& ansiCase = AnsiCase::forCodePage(codePage);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const bool last = i + 1 == tokens.size();
        const bool prefix = last && tokens[i].size() >= kMinPrefixBytes && tokens[i].size() <= 30;
        if (!prefix && !isIndexedWord(tokens[i])) continue;
        QueryWord word{ansiCase.upper(tokens[i]), prefix};
        if (std::find(query.words.begin(), query.words.end(), word) == query.words.end())
            query.words.push_back(std::move(word));
        // A pasted page of text is refused before it is all read.
        if (query.words.size() > kMaxQueryWords) break;
    }
    for (const QueryWord& word : query.words)
        for (size_t byte = 0; byte < query.firstBytes.size(); ++byte)
            if (ansiCase.mayUpperTo(static_cast<uint8_t>(byte),
                                    static_cast<uint8_t>(word.upper[0])))
                query.firstBytes[byte] = true;
    query.problem = query.words.empty()                   ? QueryProblem::NothingToSearchFor
                    : query.words.size() > kMaxQueryWords ? QueryProblem::TooManyWords
                                                          : QueryProblem::None;
    return query;
}

void forEachNameWord(std::u16string_view name, int codePage,
                     const std::function<void(std::string_view)>& word) {
    rich::splitWords(encodeCodePage(name, codePage), [&word](std::string_view w) {
        word(w);
        return true;
    });
}

void QueryWordCounts::add(size_t word, int64_t occurrences, bool whole) {
    counts_[word] += occurrences;
    if (whole) whole_[word] = true;
}

bool QueryWordCounts::allFound() const {
    return std::all_of(counts_.begin(), counts_.end(), [](int64_t count) { return count > 0; });
}

bool QueryWordCounts::allWhole() const {
    return std::all_of(whole_.begin(), whole_.end(), [](bool whole) { return whole; });
}

int32_t QueryWordCounts::occurrences() const {
    int64_t total = 0;
    for (const int64_t count : counts_) total += count;
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

NoteWordMatch::NoteWordMatch(const SearchQuery& query)
    : query_(query), case_(AnsiCase::forCodePage(query.codePage)), counts_(query.words.size()) {}

void NoteWordMatch::addWord(std::string_view word) {
    // The scan search hands over every word of every note: most are told apart by their
    // first byte.
    if (word.empty() || !query_.firstBytes[static_cast<uint8_t>(word[0])]) return;
    std::optional<bool> indexed;  // asked only of a word that matches
    for (size_t k = 0; k < query_.words.size(); ++k) {
        const QueryWord& wanted = query_.words[k];
        const AnsiCase::Start start = case_.upperStartOf(word, wanted.upper);
        if (start == AnsiCase::Start::No || (start == AnsiCase::Start::AsPart && !wanted.prefix))
            continue;
        if (!indexed) indexed = isIndexedWord(word);
        if (!*indexed) return;
        counts_.add(k, 1, start == AnsiCase::Start::AsWhole);
    }
}

void NoteWordMatch::addText(std::string_view text) {
    rich::splitWordsStartingWith(text, query_.firstBytes, [this](std::string_view word) {
        addWord(word);
        return true;
    });
}

}  // namespace qb::search
