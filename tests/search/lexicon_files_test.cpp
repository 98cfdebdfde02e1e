/*
 * Checks saving and loading of the word and occurrence tables against real files in a private
 * folder. The fixture derives both paths from a program path, and `fill` supplies a lexicon of
 * known size that tests save, alter on disk and load into another lexicon. Loading takes the words
 * before the occurrences, and a failed load of the words leaves them empty while the lexicon stays
 * usable. Damage inside a packed occurrence list passes the load and comes to light when a search
 * reads that list.
 */
#include "search/lexicon_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "private_folder.h"
#include "search/lexicon_search.h"

namespace qb::search {
namespace {

namespace fs = std::filesystem;

class LexiconFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on a
        // folder that was not made.
        ASSERT_TRUE(folder_.made());
        dir_ = folder_.path();
        // Manual.exe is never created; its path just supplies the folder and the stem of the two
        // file names.
        files_ = LexiconFiles::beside((dir_ / "Manual.exe").string());
    }

    // The last call differs from the second word in case alone, so this makes two words, with ids
    // 1 and 2, and three occurrences: the {2, 3} the tests expect.
    static void fill(Lexicon& lexicon) {
        lexicon.AddWordOccurrence(3, 1, "Quillbox");
        lexicon.AddWordOccurrence(3, 2, "reader");
        lexicon.AddWordOccurrence(9, 4, "READER");
    }
    // A file that cannot be opened reads as an empty vector, not as an error.
    static std::vector<uint8_t> readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Opening for output cuts an existing file to nothing, so shorter bytes leave no old tail, and
    // the stream's destructor closes the file before the caller loads it.
    static void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    test::PrivateFolder folder_;
    fs::path dir_;
    LexiconFiles files_;
};

TEST_F(LexiconFilesTest, NamesFilesAfterTheProgram) {
    EXPECT_EQ(fs::path(files_.words).filename(), "Manual.qb_wrd");
    EXPECT_EQ(fs::path(files_.occurrences).filename(), "Manual.qb_lex");
    EXPECT_FALSE(files_.bothExist());
}

TEST_F(LexiconFilesTest, RoundTripsBothTables) {
    Lexicon built;
    fill(built);
    EXPECT_EQ(saveLexiconFiles(built, files_).value(), (LexiconSize{2, 3}));
    ASSERT_TRUE(files_.bothExist());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "no file but the two is left";

    Lexicon loaded;
    EXPECT_EQ(loadLexiconFiles(loaded, files_).value(), (LexiconSize{2, 3}));
    EXPECT_EQ(loaded.findWordId("quillBOX"), 1);
    // The loaded tables go on working: new words continue the ids.
    EXPECT_EQ(loaded.FindOrAddWord("another"), 3);
    loaded.AddWordOccurrence(10, 1, "reader");
    EXPECT_EQ(loaded.occurrenceCount(), 4);
}

TEST_F(LexiconFilesTest, LoadsOccurrenceFilesThatAlsoIndexByNoteAndWord) {
    Lexicon earlier;
    fill(earlier);
    // The occurrence table as earlier versions saved it.
    earlier.storeOccurrencesAs(OccurrenceLayout::Rows);
    // Both indexes go into the `lex` schema beside the table, so the load has to accept a schema
    // that holds more than the table.
    execSql(earlier.database(),
            "CREATE INDEX lex.ByNoteId ON wordlex (NoteId);"
            "CREATE INDEX lex.ByWordId ON wordlex (WordId);");
    ASSERT_TRUE(saveLexiconFiles(earlier, files_).ok());

    Lexicon loaded;
    EXPECT_EQ(loadLexiconFiles(loaded, files_).value(), (LexiconSize{2, 3}));
    auto result = LexiconSearch(loaded, u"reader", [](int32_t) { return std::nullopt; }).value();
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].note.noteId, 3);
    EXPECT_EQ(result.rows[0].note.ranking, 1);  // once each
    EXPECT_EQ(result.rows[1].note.ranking, 1);
}

TEST_F(LexiconFilesTest, DamagedOrForeignFilesFailByCodeAndLeaveAnEmptyTable) {
    Lexicon built;
    fill(built);
    ASSERT_TRUE(saveLexiconFiles(built, files_).ok());
    const auto good = readBytes(files_.words);
    auto truncated =
        std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    auto scrambled = good;
    // The first 100 bytes, the length of an SQLite file header, stay intact, so the damage lies
    // behind a header that still looks right.
    for (size_t i = 100; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        ErrorCode code;
    };
    const Row rows[] = {
        {"truncated", truncated, ErrorCode::Inconsistent},
        {"scrambled", scrambled, ErrorCode::Inconsistent},
        {"the other table", readBytes(files_.occurrences), ErrorCode::Unsupported},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'd', 'b'}, ErrorCode::Inconsistent},
        {"empty", {}, ErrorCode::Unsupported},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Lexicon lexicon;
        // Filling first shows what a failed load does to existing content: the words go, the three
        // occurrences stay, and word ids start at 1 again.
        fill(lexicon);
        auto fromBytes = loadLexiconTableFromBytes(lexicon, LexiconTable::Words, row.bytes);
        ASSERT_FALSE(fromBytes.ok());
        EXPECT_EQ(fromBytes.error().code(), row.code) << fromBytes.error().what();
        writeBytes(files_.words, row.bytes);
        auto fromFile = loadLexiconTable(lexicon, LexiconTable::Words, files_.words);
        ASSERT_FALSE(fromFile.ok());
        EXPECT_EQ(fromFile.error().code(), row.code) << fromFile.error().what();
        EXPECT_EQ(lexicon.wordCount(), 0);
        EXPECT_EQ(lexicon.occurrenceCount(), 3);
        EXPECT_EQ(lexicon.FindOrAddWord("fresh"), 1);
    }
    Lexicon lexicon;
    EXPECT_EQ(loadLexiconTableFromBytes(lexicon, LexiconTable::Words, good).value(), 2);
    // The two words just loaded are gone after this failure too: a missing file clears the table
    // as a damaged one does.
    auto missing = loadLexiconTable(lexicon, LexiconTable::Words, (dir_ / "none.qb_wrd").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), ErrorCode::Io);
    EXPECT_EQ(lexicon.wordCount(), 0);
}

TEST_F(LexiconFilesTest, ADamagedPackedListFailsTheSearchWithAClearError) {
    struct Row {
        const char* name;
        const char* damage;  // run on the saved occurrence file
    };
    // The statements change the row of word 2, `reader`, so `quillbox` with id 1 must still be
    // found.
    const Row rows[] = {
        {"cut short", "UPDATE wordpostings SET Postings = substr(Postings, 1, 3) WHERE WordId = 2"},
        {"overlong varint",
         "UPDATE wordpostings SET Postings = x'FFFFFFFFFFFFFFFFFFFFFF01' WHERE WordId = 2"},
        {"note past int32", "UPDATE wordpostings SET Postings = x'FFFFFFFF1F02' WHERE WordId = 2"},
        {"count disagrees", "UPDATE wordpostings SET Occurrences = 5 WHERE WordId = 2"},
        {"no list", "UPDATE wordpostings SET Postings = NULL WHERE WordId = 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Lexicon built;
        fill(built);
        // Saves over the files of the previous round, so one kind of damage does not carry into
        // the next.
        ASSERT_TRUE(saveLexiconFiles(built, files_).ok());
        {
            // The enclosing block ends the connection object's life before the files are loaded.
            sqlite3* file = nullptr;
            ASSERT_EQ(sqlite3_open(files_.occurrences.c_str(), &file), SQLITE_OK);
            SqliteConnection connection(file);
            execSql(file, row.damage);
        }
        Lexicon loaded;
        ASSERT_TRUE(loadLexiconFiles(loaded, files_).ok());
        auto noLabels = [](int32_t) { return std::optional<NoteLabel>(); };
        EXPECT_EQ(LexiconSearch(loaded, u"quillbox", noLabels).value().rows.size(), 1u);
        auto damaged = LexiconSearch(loaded, u"reader", noLabels);
        ASSERT_FALSE(damaged.ok());
        EXPECT_EQ(damaged.error().code(), ErrorCode::Inconsistent);
        EXPECT_NE(splitSqlError(damaged.error()).message.find("packed occurrences of"),
                  std::string::npos)
            << damaged.error().what();
    }
}

TEST_F(LexiconFilesTest, StopsAtTheFirstMissingFile) {
    Lexicon built;
    fill(built);
    ASSERT_TRUE(saveLexiconTable(built, LexiconTable::Words, files_.words).ok());
    EXPECT_FALSE(files_.bothExist());
    Lexicon lexicon;
    // Two words and no occurrences are left afterwards: the words, loaded first, are kept when the
    // second file is missing.
    auto loaded = loadLexiconFiles(lexicon, files_);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().code(), ErrorCode::Io);
    EXPECT_EQ(lexicon.wordCount(), 2);
    EXPECT_EQ(lexicon.occurrenceCount(), 0);
}

TEST_F(LexiconFilesTest, UnwritablePathRaisesAnIoError) {
    Lexicon lexicon;
    // The folder `missing` does not exist, and saving does not create it.
    auto saved =
        saveLexiconTable(lexicon, LexiconTable::Words, (dir_ / "missing" / "x.qb_wrd").string());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), ErrorCode::Io);
}

}  // namespace
}  // namespace qb::search
