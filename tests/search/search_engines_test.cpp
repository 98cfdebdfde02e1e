// Both searches answer one query with one result: the notes, their rankings and the
// problem with the query are the same whether the lexicon search or the scan search
// serves it.
#include <gtest/gtest.h>

#include <random>

#include "core/code_page.h"
#include "fake_content_reader.h"
#include "search/lexicon_builder.h"
#include "search/lexicon_search.h"
#include "search/scan_search.h"

namespace qb::search {
namespace {

// What a person sees of a note row: which note, its ranking, and whether it ranks
// among the notes that hold every word whole.
struct Found {
    int32_t noteId;
    int32_t ranking;
    bool wholeWords;
    bool operator==(const Found&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows ids and rankings
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << "{" << found.noteId << ", " << found.ranking << ", " << found.wholeWords << "}";
}

// Reduces a result to its note rows in id order, which makes the answers of the two engines
// comparable with ==. Ids are unique in the trees of these tests, so the order is settled.
std::vector<Found> foundIn(const SearchResult& result) {
    std::vector<Found> found;
    for (const auto& row : result.rows)
        found.push_back({row.note.noteId, row.note.ranking, row.note.wholeWords});
    // The scan goes in tree order, the lexicon in note order.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.noteId < b.noteId; });
    return found;
}

// Serves one tree to both engines. The constructor fills the lexicon once, so the tree must be
// complete by then, and it must outlive this object, which holds it by reference.
struct Engines {
    explicit Engines(const NoteTree& tree) : tree(tree) {
        // Comes first so that the lexicon's words and the later queries are read with the same
        // code page.
        setSystemAnsiCodePage(1252);
        lexicon = std::make_unique<Lexicon>();
        EXPECT_TRUE(buildLexicon(*lexicon, tree, passwords, reader).ok());
    }
    SearchResult scan(std::u16string_view query) {
        auto result = ScanSearch(tree, passwords, reader, query);
        EXPECT_TRUE(result.ok()) << result.error().what();
        // After an error the check above is recorded and the test goes on with an empty result,
        // because there is no value to take.
        return result.ok() ? std::move(result.value()) : SearchResult{};
    }
    SearchResult indexed(std::u16string_view query) {
        auto result = LexiconSearch(*lexicon, query, noteLabelsOf(tree));
        EXPECT_TRUE(result.ok()) << result.error().what();
        return result.ok() ? std::move(result.value()) : SearchResult{};
    }

    const NoteTree& tree;
    NotePasswordGate passwords;
    FakeContentReader reader;
    std::unique_ptr<Lexicon> lexicon;
};

// Some of the nine notes are traps for the query tea: Steam and Pitea hold it inside a word,
// Sketch only in its description, note 7 is protected, and note 8 is of a kind that is not
// searched. None of them may answer it.
struct KitchenBook {
    KitchenBook() {
        NoteNode* top = addNote(tree, nullptr, 1, u"Kitchen table", nkRichText,
                                "The tables are set. A teapot on the table.");
        addNote(tree, top, 2, u"Garden", nkRichText, "Tablet computers, a green teapot; tea!");
        addNote(tree, top, 3, u"Tea notes", nkNotebook);
        addNote(tree, nullptr, 4, u"Steam", nkRichText, "Steam rising over the pond");
        addNote(tree, nullptr, 5, u"Pitea", nkDoodle);
        NoteNode* described = addNote(tree, nullptr, 6, u"Sketch", nkDrawing);
        described->record.changeRare().Description = u"tea table garden";
        NoteNode* locked = addNote(tree, nullptr, 7, u"Locked tea", nkRichText, "tea table");
        locked->record.changeRare().Password = ScramblePassword("pw");
        addNote(tree, nullptr, 8, u"tea", nkOther);
        addNote(tree, nullptr, 9, u"Caf\u00e9", nkRichText, "caf\xc3\xa9 cr\xc3\xa8me");
    }
    NoteTree tree;
};

TEST(SearchEngines, FindTheSameNotesWithTheSameRankings) {
    KitchenBook book;
    Engines engines(book.tree);
    struct Row {
        std::u16string query;
        std::vector<Found> found;
    };
    // The query tea table shows both rules. Note 1 has table but only teapot, and tea must be
    // whole there, so it is left out. Note 2 has tea whole and Tablet as a longer form of table,
    // which gives ranking 2 without the whole-word flag. For "green, TEA!" the same note counts
    // green, teapot and tea, hence 3.
    const Row rows[] = {
        // The last word also starts longer words; whole words rank above.
        {u"tea", {{1, 1, false}, {2, 2, true}, {3, 1, true}}},
        {u"tabl", {{1, 3, false}, {2, 1, false}}},
        {u"table", {{1, 3, true}, {2, 1, false}}},
        {u"TABLES", {{1, 1, true}}},
        // Words before the last are whole words; punctuation splits words.
        {u"tea table", {{2, 2, false}}},
        {u"green, TEA!", {{2, 3, true}}},
        {u"kitchen", {{1, 1, true}}},       // the name is searched
        {u"rising steam", {{4, 3, true}}},  // "Steam" in the name and the text
        {u"caf", {{9, 2, false}}},
        {u"CAF\u00c9", {{9, 2, true}}},
        // A word inside another is no match; nor a description, a protected or other note.
        {u"pond garden", {}},
        {u"itea", {}},
        {u"the", {}},  // a stop word, searched only as the start of longer words
        {u"zebra", {}},
        {u"tea' OR '1'='1", {}},
        {u"table\"; DROP TABLE wordlist; --", {}},
        {u"\xD800tea", {{1, 1, false}, {2, 2, true}, {3, 1, true}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.query));
        const SearchResult scanned = engines.scan(row.query);
        const SearchResult indexed = engines.indexed(row.query);
        // Each engine is compared with the written list, not just with the other, so a mistake
        // shared by both still fails.
        EXPECT_EQ(foundIn(scanned), row.found);
        EXPECT_EQ(foundIn(indexed), row.found);
        EXPECT_EQ(scanned.problem, QueryProblem::None);
        EXPECT_EQ(indexed.problem, QueryProblem::None);
        EXPECT_EQ(scanned.resultCount, static_cast<int32_t>(row.found.size()));
        EXPECT_EQ(indexed.resultCount, static_cast<int32_t>(row.found.size()));
    }
}

TEST(SearchEngines, SayWhyAQueryCannotBeSearched) {
    KitchenBook book;
    Engines engines(book.tree);
    struct Row {
        std::u16string query;
        QueryProblem problem;
    };
    // Single letters, lone surrogates and overlong words are dropped, and so is the stop word when
    // another word follows it, which leaves these queries empty. The row of ten different words
    // fails for the opposite reason.
    const Row rows[] = {
        {u"", QueryProblem::NothingToSearchFor},
        {u"  ...!!! ?? -- ", QueryProblem::NothingToSearchFor},
        {u"t", QueryProblem::NothingToSearchFor},
        {u"the a", QueryProblem::NothingToSearchFor},
        {u"\xD800", QueryProblem::NothingToSearchFor},
        {u"\xDC00\xDC00\xDC00", QueryProblem::NothingToSearchFor},
        {std::u16string(10000, u'x'), QueryProblem::NothingToSearchFor},
        {u"one two three four five six seven eight nine tenth", QueryProblem::TooManyWords},
        {std::u16string(10000, u'x') + u" " + std::u16string(5000, u'y'),
         QueryProblem::NothingToSearchFor},
    };
    for (const auto& row : rows) {
        // Cut to 40 characters, so that a failure does not print a query of 10000 or more.
        SCOPED_TRACE(utf16ToUtf8(row.query.substr(0, 40)));
        const SearchResult scanned = engines.scan(row.query);
        const SearchResult indexed = engines.indexed(row.query);
        EXPECT_EQ(scanned.problem, row.problem);
        EXPECT_EQ(indexed.problem, row.problem);
        EXPECT_TRUE(scanned.rows.empty());
        EXPECT_TRUE(indexed.rows.empty());
        EXPECT_EQ(scanned.resultCount, 0);
        EXPECT_EQ(indexed.resultCount, 0);
    }
    std::u16string manyWords;
    // The 2000 words are only 26 different ones, worda to wordz, which is still too many once
    // repeats are merged.
    for (int i = 0; i < 2000; ++i) manyWords += u"word" + std::u16string(1, u'a' + i % 26) + u" ";
    EXPECT_EQ(engines.scan(manyWords).problem, QueryProblem::TooManyWords);
    EXPECT_EQ(engines.indexed(manyWords).problem, QueryProblem::TooManyWords);
    // Repeats count once: nine words said many times are nine words.
    EXPECT_EQ(engines.indexed(u"tea tea tea tea tea tea tea tea tea tea tea table").problem,
              QueryProblem::None);
}

TEST(SearchEngines, AgreeOnGeneratedBooks) {
    // The seed is fixed, so a failing round comes back on the next run and can be studied.
    std::mt19937 random(20261218);
    // Holds pairs such as alpha and alphabet, so that one query can meet whole words and longer
    // words in the same book.
    const char* vocabulary[] = {"alpha", "alphabet", "Bravo", "bravos", "charlie", "the", "on"};
    for (int round = 0; round < 6; ++round) {
        NoteTree tree;
        const int notes = 1 + static_cast<int>(random() % 20);
        for (int32_t id = 1; id <= notes; ++id) {
            std::string content;
            for (int words = static_cast<int>(random() % 12); words > 0; --words)
                content += std::string(vocabulary[random() % 7]) + (random() % 3 ? " " : ", ");
            // About one note in four is a notebook. It gets content too, so both engines have to
            // treat that content alike.
            const int32_t kind = random() % 4 ? nkRichText : nkNotebook;
            addNote(tree, nullptr, id, utf8ToUtf16(vocabulary[random() % 7]), kind, content);
        }
        Engines engines(tree);
        const std::u16string queries[] = {u"alpha",         u"alph",        u"bravo", u"BRAVO alph",
                                          u"charlie bravo", u"alphabet br", u"the",   u"on alpha"};
        for (const auto& query : queries) {
            SCOPED_TRACE(testing::Message() << "round " << round << " " << utf16ToUtf8(query));
            // There is no written list here: the engines are measured against each other, down to
            // ranking and whole-word flag.
            EXPECT_EQ(foundIn(engines.scan(query)), foundIn(engines.indexed(query)));
        }
    }
}

}  // namespace
}  // namespace qb::search
