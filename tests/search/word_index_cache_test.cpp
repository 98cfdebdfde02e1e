/*
 * Runs the stored word index through its life on disk: built from a book, saved, loaded again,
 * refused when damaged and evicted when space runs out. Most tests point the fixture's cache at a
 * private temporary folder, then open a small book through it and look at whether the index was
 * built or came from the cache. The key ties these steps together, since it is computed from the
 * book and names the files of an entry. Tests then change the book, the files or the size bound
 * between two opens. The folder must be set up before a cache is made for it.
 */
#include "search/word_index_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "book/book_loader.h"
#include "book/book_writer.h"
#include "book/password.h"
#include "core/open_file.h"
#include "fake_content_reader.h"
#include "search/cached_word_index.h"

namespace qb::search {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string instead of an error.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// step already sees the new bytes.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Two rich-text notes, a drawing and a protected note.
struct Book {
    // Only notes 1 and 2 have content that is read for the index, which is why the tests expect
    // two loads. The ids are used throughout the tests to pick the note to change.
    Book() {
        addNote(tree, nullptr, 1, u"Cats", nkRichText, "tabby kitten purrs");
        addNote(tree, nullptr, 2, u"Dogs", nkRichText, "beagle puppy barks");
        addNote(tree, nullptr, 3, u"Drawing", nkDrawing, "lines");
        addNote(tree, nullptr, 4, u"Diary", nkRichText, "confidential treasure")
            ->record.changeRare()
            .Password = ScramblePassword("pw");
    }
    NoteTree tree;
    // Counts its loads. Keeping one reader for each book lets a test show that a second open read
    // no further note.
    FakeContentReader reader;
};

class WordIndexCacheTest : public ::testing::Test {
protected:
    // The cache folder is a subfolder that is not created here, so a test can tell from its
    // existence whether anything was stored. The parent does exist and also has room for a book
    // file.
    void SetUp() override {
        // A folder of its own, so that runs of this test side by side never meet.
        std::string name = (fs::temp_directory_path() / "qb_wordcache_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own buffer and not a constant.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = fs::path(name) / "cache";
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The error is
    // evaluated only on failure, and the caller then gets an empty CachedWordIndex.
    CachedWordIndex open(Book& book, bool store = true) {
        auto index = loadOrBuildCachedWordIndex(book.tree, book.reader, cache_, store);
        EXPECT_TRUE(index.ok()) << index.error().what();
        return index ? std::move(index).value() : CachedWordIndex{};
    }

    fs::path dir_;
    // Filled in only because the member needs a value at construction, when dir_ is not yet known.
    // Tests that store anything call useCache first.
    WordIndexCache cache_{(fs::temp_directory_path() / "unused").string(), 0};
    // May be called again within a test to change the bound. The new object works on the same
    // folder, so entries written through the earlier one are still there.
    void useCache(uint64_t maxBytes) { cache_ = WordIndexCache(dir_.string(), maxBytes); }
};

TEST_F(WordIndexCacheTest, SecondOpenLoadsTheStoredIndexWithoutReadingTheBook) {
    useCache(1 << 30);
    Book book;
    CachedWordIndex first = open(book);
    EXPECT_EQ(first.source, CachedWordIndex::Built);
    EXPECT_TRUE(first.notStored.empty()) << first.notStored;
    // Four notes but two loads: neither the drawing nor the protected note has its content read.
    EXPECT_EQ(book.reader.loads, 2);
    EXPECT_TRUE(fs::exists(cache_.checkFileFor(first.key)));

    CachedWordIndex second = open(book);
    EXPECT_EQ(second.source, CachedWordIndex::FromCache);
    EXPECT_EQ(second.key, first.key);
    EXPECT_EQ(book.reader.loads, 2) << "no note was read again";
    EXPECT_EQ(second.lexicon->size(), first.lexicon->size());
    // Six words come from the two readable notes and three from the names Cats, Dogs and Drawing,
    // 9 in all. The protected note adds nothing, not even its name Diary.
    EXPECT_EQ(second.lexicon->size(), (LexiconSize{9, 9}));  // three names among them
    // The note has the word in small letters, so this also shows that a loaded index still ignores
    // case.
    EXPECT_TRUE(second.lexicon->findWordId("KITTEN").has_value());
}

TEST_F(WordIndexCacheTest, ProtectedNotesStayOutOfTheFilesAndBookPasswordsKeepNoFiles) {
    useCache(1 << 30);
    Book book;
    CachedWordIndex index = open(book);
    EXPECT_FALSE(index.lexicon->findWordId("treasure").has_value());
    // Looks at the raw bytes of each file in the folder, whatever its role, so a file added to an
    // entry later is covered too.
    for (const auto& file : fs::directory_iterator(dir_))
        EXPECT_EQ(bytesOf(file.path()).find("treasure"), std::string::npos) << file.path();

    // Clears what the first open stored. Otherwise the folder would exist already and the last
    // check could not show that an open with store set to false writes nothing.
    fs::remove_all(dir_);
    CachedWordIndex unstored = open(book, false);
    EXPECT_TRUE(unstored.lexicon->findWordId("kitten").has_value());
    EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(WordIndexCacheTest, WhatTheIndexIsBuiltFromDecidesTheKey) {
    // Taken from a temporary book, while the cases use books of their own. The comparison
    // therefore relies on equal contents giving equal keys, whichever object holds them.
    const std::string original = wordIndexKey(Book().tree, 1252);
    struct Case {
        const char* change;
        std::function<void(NoteTree&)> apply;
        // False for a change that the index cannot show. A drawing's content is not indexed, so
        // emptying it must not cost a rebuild, whereas its kind and the note names do count.
        bool newKey;
    };
    const Case cases[] = {
        {"content",
         [](NoteTree& t) { t.FindNoteById(2)->record.ContentStream = std::vector<uint8_t>{'Z'}; },
         true},
        {"content format", [](NoteTree& t) { t.FindNoteById(2)->record.ContentFormat = 35; }, true},
        {"kind", [](NoteTree& t) { t.FindNoteById(3)->record.Kind = nkRichText; }, true},
        {"password", [](NoteTree& t) { t.FindNoteById(1)->record.changeRare().Password = "x"; },
         true},
        {"note id", [](NoteTree& t) { t.FindNoteById(1)->record.NoteId = 9; }, true},
        {"a new note", [](NoteTree& t) { addNote(t, nullptr, 5, u"New", nkRichText, "x"); }, true},
        {"a name", [](NoteTree& t) { t.FindNoteById(1)->record.Name = u"Felines"; }, true},
        {"a drawing",
         [](NoteTree& t) { t.FindNoteById(3)->record.ContentStream = std::vector<uint8_t>{}; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh book for each case, so that changes do not add up and a difference in the key
        // comes from this one change.
        Book changed;
        c.apply(changed.tree);
        EXPECT_EQ(wordIndexKey(changed.tree, 1252) != original, c.newKey);
    }
    EXPECT_NE(wordIndexKey(Book().tree, 1251), original) << "the code page cases the words";
}

TEST_F(WordIndexCacheTest, ChangedBookGetsANewIndexBesideTheOldOne) {
    useCache(1 << 30);
    Book book;
    const CachedWordIndex before = open(book);
    // Replaces "tabby kitten purrs" in the open book, so the new index must gain "lions" and lose
    // "kitten".
    book.tree.FindNoteById(1)->record.ContentStream = {'l', 'i', 'o', 'n', 's'};
    const CachedWordIndex after = open(book);
    EXPECT_EQ(after.source, CachedWordIndex::Built);
    EXPECT_NE(after.key, before.key);
    EXPECT_TRUE(after.lexicon->findWordId("lions").has_value());
    EXPECT_FALSE(after.lexicon->findWordId("kitten").has_value());
    // The old entry has its own key and the bound is far from reached, so storing the new index
    // must leave it alone.
    EXPECT_TRUE(fs::exists(cache_.checkFileFor(before.key)));
}

TEST_F(WordIndexCacheTest, DamagedOrHalfWrittenEntriesAreRebuiltNeverLoaded) {
    struct Case {
        const char* fault;
        std::function<void(const WordIndexCache&, const std::string& key)> apply;
    };
    // XOR with a value other than zero changes the byte for certain and leaves the file's length
    // as it was, so a comparison of sizes alone would not notice. The file must not be empty.
    const auto flipLastByte = [](const std::string& file) {
        std::string bytes = bytesOf(file);
        bytes.back() = static_cast<char>(bytes.back() ^ 0x5A);
        writeBytes(file, bytes);
    };
    const Case cases[] = {
        {"no check file: the write stopped before it",
         [](const WordIndexCache& c, const std::string& k) { fs::remove(c.checkFileFor(k)); }},
        {"a byte changed in the occurrences",
         [&](const WordIndexCache& c, const std::string& k) {
             flipLastByte(c.filesFor(k).occurrences);
         }},
        {"the words cut short",
         [](const WordIndexCache& c, const std::string& k) {
             fs::resize_file(c.filesFor(k).words, fs::file_size(c.filesFor(k).words) / 2);
         }},
        {"the occurrences missing",
         [](const WordIndexCache& c, const std::string& k) {
             fs::remove(c.filesFor(k).occurrences);
         }},
        {"a check file of garbage",
         [](const WordIndexCache& c, const std::string& k) {
             writeBytes(c.checkFileFor(k), "qb-word-index 1\n0 0\n0 0\n");
         }},
        {"both tables swapped with matching sums",
         [](const WordIndexCache& c, const std::string& k) {
             // Swaps the two tables and their lines in the check file as well. Sizes and sums then
             // agree with the files, so the load has to notice from the tables themselves that
             // they are in the wrong places.
             const LexiconFiles files = c.filesFor(k);
             const std::string words = bytesOf(files.words);
             writeBytes(files.words, bytesOf(files.occurrences));
             writeBytes(files.occurrences, words);
             std::string check = bytesOf(c.checkFileFor(k));
             // The check file has a header line and then one line for each table. For "h\na\nb\n",
             // first is 2 and second is 4, and the pieces are joined as "h\nb\na\n".
             const size_t first = check.find('\n') + 1, second = check.find('\n', first) + 1;
             writeBytes(c.checkFileFor(k), check.substr(0, first) + check.substr(second) +
                                               check.substr(first, second - first));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case uses an equal book and so the same key. Without this, the open below would
        // load the entry that the previous case rebuilt.
        fs::remove_all(dir_);
        useCache(1 << 30);
        Book book;
        const CachedWordIndex stored = open(book);
        c.apply(cache_, stored.key);
        Lexicon lexicon;
        // Loads directly from the cache, because open() would hide the failure by building the
        // index anew.
        EXPECT_FALSE(cache_.load(lexicon, stored.key).ok());
        EXPECT_FALSE(fs::exists(cache_.checkFileFor(stored.key))) << "the entry is deleted";

        const CachedWordIndex rebuilt = open(book);
        EXPECT_EQ(rebuilt.source, CachedWordIndex::Built);
        EXPECT_EQ(rebuilt.lexicon->size(), stored.lexicon->size());
        EXPECT_EQ(open(book).source, CachedWordIndex::FromCache) << "the rebuilt entry is good";
    }
}

TEST_F(WordIndexCacheTest, LeastRecentlyUsedEntriesGoFirstToKeepTheBound) {
    useCache(1 << 30);
    Book a, b, c;
    // B and C get contents of their own so that the three books have three keys. With equal
    // contents they would share one entry.
    b.tree.FindNoteById(1)->record.ContentStream = {'o', 'w', 'l', 's'};
    c.tree.FindNoteById(1)->record.ContentStream = {'e', 'e', 'l', 's'};
    const std::string keyA = open(a).key, keyB = open(b).key;
    // The average of A and B, since the entries need not be equally large.
    const uint64_t oneEntry = cache_.bytesUsed() / 2;
    // A was stored first but is used again after B: B is now the least recently used.
    const auto now = fs::file_time_type::clock::now();
    // The time of the check file records the last use. It is set by hand because files written
    // moments apart could have times too close to order reliably.
    fs::last_write_time(cache_.checkFileFor(keyA), now - std::chrono::hours(2));
    fs::last_write_time(cache_.checkFileFor(keyB), now - std::chrono::hours(1));
    Lexicon reused;
    // The load must renew A's time. If it did not, A would stay the oldest at two hours and be
    // evicted instead of B.
    ASSERT_TRUE(cache_.load(reused, keyA).ok());

    // Room for two and a half entries: two fit, and storing C as the third forces exactly one out.
    useCache(oneEntry * 2 + oneEntry / 2);
    const std::string keyC = open(c).key;
    EXPECT_TRUE(fs::exists(cache_.checkFileFor(keyA)));
    EXPECT_FALSE(fs::exists(cache_.checkFileFor(keyB)));
    EXPECT_FALSE(fs::exists(cache_.filesFor(keyB).words));
    EXPECT_TRUE(fs::exists(cache_.checkFileFor(keyC)));
    EXPECT_LE(cache_.bytesUsed(), cache_.maxBytes());

    // One byte is less than any entry takes, so evict must drop everything except the key it is
    // given.
    useCache(1);
    cache_.evict(keyC);
    EXPECT_FALSE(fs::exists(cache_.checkFileFor(keyA)));
    EXPECT_TRUE(fs::exists(cache_.checkFileFor(keyC)))
        << "the entry in use stays, even alone too large";
}

// A book left in its file: the key reads each content as it is made, so a note changed in
// the file changes it, and a file changed since the book was opened gives no key at all.
TEST_F(WordIndexCacheTest, KeysOfBookFilesFollowTheContentsInTheFile) {
    // Placed beside the cache folder, in the parent that SetUp made, and removed with it in
    // TearDown.
    const fs::path file = dir_.parent_path() / "book.qbp";
    const auto writeBook = [&](const std::string& dogs) {
        Book book;
        book.tree.FindNoteById(2)->record.ContentStream =
            std::vector<uint8_t>(dogs.begin(), dogs.end());
        // Book alone means the test's own struct here, so the real book type needs its namespace.
        qb::Book whole;
        whole.version = 40;
        whole.notes = std::move(book.tree);
        const std::vector<uint8_t> bytes = writeBookFile(whole);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    // Opens the file anew on each call, so two equal keys show that the key depends on the stored
    // contents and not on one opened book.
    const auto keyOfFile = [&] {
        Result<qb::Book> book = LoadBookFile(file.string());
        EXPECT_TRUE(book.ok());
        return wordIndexKey(book.value().notes, 1252);
    };
    writeBook("beagle puppy barks");
    const std::string original = keyOfFile();
    EXPECT_EQ(keyOfFile(), original);
    // As long as the text before, 18 bytes, so a key made from lengths alone would not change.
    writeBook("beagle puppy bark!");
    EXPECT_NE(keyOfFile(), original) << "one byte of one note";

    Result<qb::Book> open = LoadBookFile(file.string());
    ASSERT_TRUE(open.ok());
    // The book opened above still refers to the earlier contents. Removing the file before writing
    // puts a new file at the same path, not just new bytes in the old one.
    fs::remove(file);
    writeBook("beagle puppy barks");
    useCache(1 << 30);
    FakeContentReader reader;
    auto index = loadOrBuildCachedWordIndex(open.value().notes, reader, cache_, true);
    // No index may come out, since it would mix the notes of the opened book with contents from
    // another file.
    ASSERT_FALSE(index.ok());
    EXPECT_EQ(index.error().detail(), kBookChangedOnDisk);
}

}  // namespace
}  // namespace qb::search
