// Arbitrary search text against a small index and a small text: the query word list,
// the query as both searches read it, the lexicon search and the scan's word matching.
#include <cstdint>
#include <string>

#include "core/code_page.h"
#include "fuzz_seeds.h"
#include "search/lexicon_search.h"
#include "search/search_query.h"
#include "search/search_words.h"

using namespace qb::search;

namespace {

constexpr char16_t kText[] = u"Green tea, teapot;\r\nSteam tea\tand caf\u00e9 / GREEN.";

Lexicon& smallLexicon() {
    static Lexicon* lexicon = [] {
        auto* made = new Lexicon;
        const char* words[] = {"green", "Tea", "kettle", "GREEN", "pot", "teapot", "caf\xE9"};
        int32_t position = 0;
        for (int32_t note = 1; note <= 5; ++note)
            for (const char* word : words) made->AddWordOccurrence(note, ++position, word);
        return made;
    }();
    return *lexicon;
}

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    return {bytesOf("\x03\x05green tea"), bytesOf("\x01\xFFkettle  pot"),
            bytesOf("\x00\x00"
                    "caf\xC3\xA9 TEA steam"),
            bytesOf("\x07\x02a b c d e f g h i j")};
}

// The first two bytes are left over from an earlier form of the target, so that its
// corpus keeps its meaning; the rest is UTF-8 search text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::u16string text =
        qb::utf8ToUtf16({reinterpret_cast<const char*>(data + 2), size - 2});
    (void)fillSearchWords(text);
    (void)LexiconSearch(smallLexicon(), text, [](int32_t) { return std::optional<NoteLabel>(); });
    const SearchQuery query = readSearchQuery(text, 1252);
    const bool searchable = !query.words.empty() && query.words.size() <= kMaxQueryWords;
    if ((query.problem == QueryProblem::None) != searchable) __builtin_trap();
    NoteWordMatch match(query);
    forEachNameWord(kText, query.codePage, [&](std::string_view word) { match.addWord(word); });
    if (match.counts().occurrences() < 0) __builtin_trap();
    return 0;
}
