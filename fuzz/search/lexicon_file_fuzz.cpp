// Loads arbitrary bytes as a lexicon file of either table, then searches the result:
// a damaged or foreign file must fail quietly and leave tables that still work.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "fuzz_seeds.h"
#include "search/lexicon_files.h"
#include "search/lexicon_search.h"
#include "search/sql_statement.h"

using namespace qb::search;

namespace {

void fillSmallLexicon(Lexicon& lexicon) {
    const char* words[] = {"green", "Tea", "kettle", "GREEN", "pot", "teapot", "caf\xE9"};
    int32_t position = 0;
    for (int32_t note = 1; note <= 4; ++note)
        for (const char* word : words) lexicon.AddWordOccurrence(note, ++position, word);
}

std::vector<uint8_t> savedTable(Lexicon& lexicon, LexiconTable table) {
    const auto path = std::filesystem::temp_directory_path() / "qb_fuzz_lexicon_seed";
    saveLexiconTable(lexicon, table, path.string()).value();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    Lexicon lexicon;
    fillSmallLexicon(lexicon);
    std::vector<std::vector<uint8_t>> seeds;
    // The first byte chooses the table the rest is loaded as. The occurrence table comes
    // in both layouts: packed lists, and one row per occurrence as earlier files hold it.
    auto seed = [&](LexiconTable table) {
        auto bytes = savedTable(lexicon, table);
        bytes.insert(bytes.begin(), static_cast<uint8_t>(table == LexiconTable::Words ? 0 : 1));
        seeds.push_back(std::move(bytes));
    };
    seed(LexiconTable::Words);
    seed(LexiconTable::Occurrences);
    lexicon.storeOccurrencesAs(OccurrenceLayout::Rows);
    seed(LexiconTable::Occurrences);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto table = (data[0] & 1) ? LexiconTable::Occurrences : LexiconTable::Words;
    // One lexicon for the whole run, emptied each time: creating it costs more than the
    // rest of a run.
    static Lexicon lexicon;
    lexicon.resetTable(LexiconTable::Words);
    lexicon.resetTable(LexiconTable::Occurrences);
    fillSmallLexicon(lexicon);
    (void)loadLexiconTableFromBytes(lexicon, table, std::span(data + 1, size - 1));
    auto noLabels = [](int32_t) { return std::optional<NoteLabel>(); };
    (void)LexiconSearch(lexicon, u"green tea", noLabels);
    (void)LexiconSearch(lexicon, u"kettle", noLabels);
    // Every packed list is read to its end, as a full scan of the occurrences does.
    try {
        SqlStatement all(lexicon.database(), "SELECT count(*) FROM wordlex");
        all.step();
    } catch (const qb::Error&) {
    }
    // Pages that pass SQLite's quick check may still disagree with their index; SQLite
    // then reports the image as malformed, which must arrive as our error type.
    try {
        lexicon.AddWordOccurrence(9, 1, "afterwards");
    } catch (const qb::Error&) {
    }
    return 0;
}
