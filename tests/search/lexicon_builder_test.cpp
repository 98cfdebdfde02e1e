/*
 * Checks how a lexicon is built from a note tree and how startup decides between loading one from
 * disk, building it and leaving it empty. The builder walks the tree, asks the password gate about
 * protected notes, takes words from the content reader and stores them with their positions.
 * Startup works on two files named after the program: a usable pair is loaded, and a missing or
 * outdated one is built again if the switch is given. The tests compare the stored rows, so the
 * position of every word matters as well as its text.
 */
#include "search/lexicon_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "fake_content_reader.h"
#include "search/lexicon_files.h"

namespace qb::search {
namespace {

namespace fs = std::filesystem;

// In note and position order: the notes of these books come in tree order by id.
std::vector<std::tuple<int64_t, std::string, int64_t>> rowsOf(const Lexicon& lexicon) {
    // The join turns word ids back into text. Sorting by note and position makes the rows
    // comparable between a lexicon that was built and one that was loaded, whatever order the
    // tables hold them in.
    SqlStatement rows(lexicon.database(),
                      "SELECT NoteId, WordText, WrdPosition FROM wordlex JOIN wordlist "
                      "ON wordlist.id = WordId ORDER BY NoteId, WrdPosition");
    std::vector<std::tuple<int64_t, std::string, int64_t>> result;
    while (rows.step())
        result.emplace_back(rows.columnInt(0), rows.columnText(1), rows.columnInt(2));
    return result;
}

// A book with one note of every sort the builder must pass over or read only by name,
// and two it indexes whole.
struct SmallBook {
    // Ids rise in tree order, so the sorted rows also read in the order of the build. Changing a
    // text or adding a note here changes the counts of 8 words and 10 entries that several tests
    // expect.
    SmallBook() {
        NoteNode* top = addNote(tree, nullptr, 1, u"Top", nkNotebook, "notebook words");
        addNote(tree, top, 2, u"Towel", nkRichText, "The cat's bath-towel");
        addNote(tree, top, 3, u"Drawing", nkDrawing, "drawing words");
        addNote(tree, top, 4, u"Empty", nkRichText);
        NoteNode* locked = addNote(tree, nullptr, 5, u"Locked", nkRichText, "secret words");
        // Without the password this note adds neither its contents nor its name: no row with id 5
        // is expected.
        locked->record.changeRare().Password = ScramblePassword("pw");
        // The middle word is 31 bytes long, too long to be stored.
        addNote(tree, nullptr, 6, u"Second", nkRichText, "WORD " + std::string(31, 'x') + " Bath");
    }
    // The fixture's startup options point at these three members, so the book has to outlive their
    // use.
    NoteTree tree;
    NotePasswordGate passwords;
    FakeContentReader reader;
};

TEST(LexiconBuilder, IndexesContentsThenNamesInTreeOrder) {
    SmallBook book;
    Lexicon lexicon;
    auto built = buildLexicon(lexicon, book.tree, book.passwords, book.reader);
    ASSERT_TRUE(built.ok()) << built.error().what();
    // Eight different words in ten entries: "towel" occurs twice in note 2, and "bath" in notes 2
    // and 6.
    EXPECT_EQ(built.value(), (LexiconSize{8, 10}));
    using Row = std::tuple<int64_t, std::string, int64_t>;
    // A word left out still uses up its position: "The" took 1 in note 2, so "cat's" stands at 2.
    // The name continues the numbering after the contents. Words are matched without case and keep
    // the spelling stored first, so the name "Towel" is listed as "towel" and "Bath" in note 6 as
    // "bath".
    EXPECT_EQ(rowsOf(lexicon), (std::vector<Row>{{1, "Top", 1},  // a notebook by its name only
                                                 {2, "cat's", 2},
                                                 {2, "bath", 3},
                                                 {2, "towel", 4},
                                                 {2, "towel", 5},  // "Towel", the name
                                                 {3, "Drawing", 1},
                                                 {4, "Empty", 1},
                                                 {6, "WORD", 1},
                                                 {6, "bath", 3},  // the 31-byte word took 2
                                                 {6, "Second", 4}}));
    EXPECT_EQ(lexicon.wordCount(), 8);
}

TEST(LexiconBuilder, IndexesAProtectedNoteWithTheRememberedPassword) {
    SmallBook book;
    NoteNode* locked = book.tree.FindNoteById(5);
    // A correct answer is remembered by the gate, and the build that follows passes the same gate
    // and so reads the note without asking.
    ASSERT_TRUE(
        book.passwords.CheckNotePassword(locked, false, [] { return std::string("pw"); }, {}));
    Lexicon lexicon;
    ASSERT_TRUE(buildLexicon(lexicon, book.tree, book.passwords, book.reader).ok());
    EXPECT_EQ(lexicon.findWordId("secret").has_value(), true);
}

TEST(LexiconBuilder, LetsTheWindowBreatheEveryFiveHundredWords) {
    NoteTree tree;
    std::string content;
    // With the name this makes 1201 words, so the callback runs after 500 and after 1000 and not
    // again at the end.
    for (int i = 0; i < 1200; ++i) content += "word ";
    addNote(tree, nullptr, 1, u"Long", nkRichText, content);
    NotePasswordGate passwords;
    FakeContentReader reader;
    Lexicon lexicon;
    int pumps = 0;
    ASSERT_TRUE(buildLexicon(lexicon, tree, passwords, reader, [&] { ++pumps; }).ok());
    EXPECT_EQ(pumps, 2);
    TLEXWordEnumHelper helper(1, &lexicon);
    helper.EnumerateNote(reader, tree.first()->record);
    EXPECT_EQ(helper.wordCounter(), 1201);  // and the name
    // Without a lexicon the helper takes in no words, and its counter stays at 0.
    TLEXWordEnumHelper detached(1, nullptr);
    detached.EnumerateNote(reader, tree.first()->record);
    EXPECT_EQ(detached.wordCounter(), 0);
}

// Gives each test an empty directory of its own, where the program is pretended to lie, and a
// fresh SmallBook.
class LoadOrBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("qb_loadorbuild_" + std::to_string(getpid()) + "_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run with the same process id may have left, as several tests
        // check that the directory is empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The result holds pointers into book_, so it must not outlive the test. The program need not
    // exist on disk; its path just gives the lexicon files their place and name.
    LexiconStartup startup(const std::string& program, std::vector<std::string> args) {
        return {(dir_ / program).string(), std::move(args), &book_.tree,
                &book_.passwords,          &book_.reader,   {}};
    }

    fs::path dir_;
    SmallBook book_;
};

TEST_F(LoadOrBuildTest, BuildsWritesAndLoadsAgain) {
    Lexicon built;
    // No files exist yet, so the switch leads to a build, which also writes both files.
    auto outcome = LoadOrBuildLexicon(built, startup("Manual.exe", {"book.qbp", "-build_lexicon"}));
    ASSERT_TRUE(outcome.ok()) << outcome.error().what();
    EXPECT_EQ(outcome.value().state, LexiconStartupOutcome::Built);
    // The hint is matched by a pattern because the seconds vary from run to run; the blank at its
    // end belongs to it.
    EXPECT_TRUE(std::regex_match(outcome.value().logoHint,
                                 std::regex(R"(\(\d+ second/s\) Words: 8  Lexicon Entries: 10 )")))
        << outcome.value().logoHint;
    EXPECT_TRUE(fs::exists(dir_ / "Manual.qb_wrd"));
    EXPECT_TRUE(fs::exists(dir_ / "Manual.qb_lex"));

    Lexicon loaded;
    // The switch is given again, but a usable pair of files takes precedence and is loaded instead
    // of being built anew.
    auto again = LoadOrBuildLexicon(loaded, startup("Manual.exe", {"-build_lexicon"}));
    EXPECT_EQ(again.value().state, LexiconStartupOutcome::Loaded);
    // Loading must restore the same words, notes and positions that were built.
    EXPECT_EQ(rowsOf(loaded), rowsOf(built));
}

TEST_F(LoadOrBuildTest, DoesNothingWithoutTheSwitchOrUnderTheReadersOwnName) {
    struct Row {
        std::string program;
        std::vector<std::string> args;
    };
    // The rows differ from a building start in one point each: no switch, the switch in other
    // letter case, or the reader's own program name.
    const Row rows[] = {
        {"Manual.exe", {"book.qbp"}},
        {"Manual.exe", {"-Build_Lexicon"}},  // the switch is compared exactly
        {"QBReader", {"-build_lexicon"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        Lexicon lexicon;
        auto outcome = LoadOrBuildLexicon(lexicon, startup(row.program, row.args));
        EXPECT_EQ(outcome.value().state, LexiconStartupOutcome::Empty);
        // An empty outcome must not leave files behind either.
        EXPECT_TRUE(fs::is_empty(dir_));
    }
}

TEST_F(LoadOrBuildTest, AFileThatDoesNotLoadIsPassedOverSilently) {
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the lexicon is looked for.
    std::ofstream(dir_ / "Manual.qb_wrd") << "not a lexicon";
    std::ofstream(dir_ / "Manual.qb_lex") << "not a lexicon";
    Lexicon lexicon;
    auto outcome = LoadOrBuildLexicon(lexicon, startup("Manual.exe", {"-build_lexicon"}));
    ASSERT_TRUE(outcome.ok());
    // Both files are there but unreadable, and the outcome is Empty even with the switch: they are
    // neither replaced nor reported as an error. A missing file is treated differently, as a later
    // test shows.
    EXPECT_EQ(outcome.value().state, LexiconStartupOutcome::Empty);
    EXPECT_EQ(lexicon.occurrenceCount(), 0);
}

// Files an earlier version wrote hold the words of the notes' contents only: a search
// through them would miss the notes found by their names, which the scan finds.
TEST_F(LoadOrBuildTest, FilesWithoutTheNotesNamesServeNoSearchAndAreBuiltAgainWithTheSwitch) {
    Lexicon earlier;
    ASSERT_TRUE(buildLexicon(earlier, book_.tree, book_.passwords, book_.reader).ok());
    EXPECT_TRUE(earlier.holdsNoteNames());
    // Setting the stored version back to 0 makes a complete lexicon pass for one without the
    // names. It has to happen before the files are saved.
    execSql(earlier.database(), "PRAGMA lex.user_version = 0");
    ASSERT_TRUE(
        saveLexiconFiles(earlier, LexiconFiles::beside((dir_ / "Manual.exe").string())).ok());

    Lexicon passedOver;
    // Without the switch the outdated pair is not used and nothing is built. The size check below
    // makes sure that none of its words remain in the lexicon.
    auto outcome = LoadOrBuildLexicon(passedOver, startup("Manual.exe", {}));
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value().state, LexiconStartupOutcome::Empty);
    EXPECT_EQ(passedOver.size(), (LexiconSize{0, 0})) << "the scan serves instead";

    Lexicon rebuilt;
    // With the switch the outdated pair is built again, unlike an unreadable one, and the new
    // files replace it.
    EXPECT_EQ(LoadOrBuildLexicon(rebuilt, startup("Manual.exe", {"-build_lexicon"})).value().state,
              LexiconStartupOutcome::Built);
    Lexicon loaded;
    // The files now serve a start without the switch, which proves that the rebuilt lexicon was
    // written and not just kept in memory.
    EXPECT_EQ(LoadOrBuildLexicon(loaded, startup("Manual.exe", {})).value().state,
              LexiconStartupOutcome::Loaded);
    EXPECT_TRUE(loaded.holdsNoteNames());
    EXPECT_EQ(rowsOf(loaded), rowsOf(rebuilt));
}

TEST_F(LoadOrBuildTest, OnlyOneFileBuildsOnlyWithTheSwitch) {
    // One file without its partner counts as no lexicon at all, so the stale text in it does not
    // stand in the way of a build.
    std::ofstream(dir_ / "Manual.qb_wrd") << "stale";
    Lexicon lexicon;
    EXPECT_EQ(LoadOrBuildLexicon(lexicon, startup("Manual.exe", {})).value().state,
              LexiconStartupOutcome::Empty);
    EXPECT_EQ(LoadOrBuildLexicon(lexicon, startup("Manual.exe", {"-build_lexicon"})).value().state,
              LexiconStartupOutcome::Built);
}

TEST_F(LoadOrBuildTest, ContentThatDoesNotLoadEndsTheBuildBeforeTheFilesAreWritten) {
    // Added last in the tree, so the other notes are indexed before the reader throws on this one.
    addNote(book_.tree, nullptr, 7, u"Bad", nkRichText, "!fail");
    Lexicon lexicon;
    auto outcome = LoadOrBuildLexicon(lexicon, startup("Manual.exe", {"-build_lexicon"}));
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().code(), ErrorCode::Inconsistent);
    EXPECT_EQ(outcome.error().detail(), "bad content");
    // The files are written after the whole build has succeeded, so a failure leaves no partial
    // pair for a later start to load.
    EXPECT_TRUE(fs::is_empty(dir_));
    // The ten entries are those of the other notes. Contents are read before the name is stored,
    // so the name "Bad" is not among them. After a failed outcome the lexicon is thus partly
    // filled, not empty.
    EXPECT_EQ(lexicon.occurrenceCount(), 10);  // what was stored before the fault stays
}

}  // namespace
}  // namespace qb::search
