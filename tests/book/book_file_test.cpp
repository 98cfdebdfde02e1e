/*
 * Checks how a book is found and loaded from a file on disk, whether it starts at byte 0 or sits
 * behind a program and is reached through the offset and tag in the last eight bytes. The tests
 * build their input with the writer, change bytes by hand where needed, save it to a temporary
 * file and compare what the load functions return. FindBookStart is tested through a source that
 * makes its bytes up and counts the reads, so file size and reading cost can be checked without
 * real data. The last two tests settle when zero bytes in the note area count as notes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "book/book_format.h"
#include "book_fixtures.h"
#include "private_folder.h"

namespace qb {
namespace {

// The version 40 and the name "inside" identify this book: the tests that place other data in
// front of it look for these two values to see that the right book was found.
Book smallBook() {
    Book b = test::emptyBook(40);
    b.notes.append(nullptr)->record = test::note(1, nkRichText, u"inside");
    return b;
}

// Overwrites the last four bytes, where the trailer keeps its tag, and leaves the offset before
// them alone. `bytes` must hold at least four bytes. It is taken by value, so the caller's vector
// keeps its old tag and can be used for another row.
std::vector<uint8_t> withTag(std::vector<uint8_t> bytes, int32_t tag) {
    std::memcpy(bytes.data() + bytes.size() - 4, &tag, 4);
    return bytes;
}

TEST(BookFile, StandAloneAndSelfContainedFilesLoad) {
    const std::vector<uint8_t> program(1000, 0x90);
    // stream() gives the book without the trailing eight bytes that writeBookFile adds, so the
    // appended trailer is the only one in `exe`.
    BookWriter w(smallBook());
    w.addTree(smallBook().notes);
    auto stream = w.stream();
    auto exe = appendBookToExecutable(program, stream);
    // A book appended to a book that was itself a self-contained program.
    auto twice = appendBookToExecutable(
        appendBookToExecutable(program, std::vector<uint8_t>(50, 1)), stream);
    // Saving as a program copies the whole book file, its own last 8 bytes too.
    auto copiedFile = appendBookToExecutable(program, writeBookFile(smallBook()));
    // The inner book differs from smallBook in version (30 against 40), in note count (two against
    // one) and in names. Picking the wrong one of the two books therefore fails several of the
    // checks below.
    Book inner = test::emptyBook(30);
    for (int32_t id : {7, 8}) inner.notes.append(nullptr)->record = test::note(id, nkImage, u"x");
    auto behindAnother = appendBookToExecutable(
        appendBookToExecutable(program, writeBookFile(inner)), writeBookFile(smallBook()));

    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ownBook;
    };
    // `ownBook` is false only for the stand-alone file: its book loads, but HasOwnBook must not
    // take it for a program that carries one.
    const Row rows[] = {
        {"stand-alone", writeBookFile(smallBook()), false},
        {"program with the usual tag", exe, true},
        {"program with the other tag", withTag(exe, format::kTrailerTagAlternative), true},
        {"program with a book inside a program", twice, true},
        {"program with a whole book file", copiedFile, true},
        {"book file behind another self-contained book", behindAnother, true},
    };
    // A row goes through three ways in: the version probe, the general load and, where a program
    // carries the book, LoadOwnBook. They must agree on the same book.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto path = test::writeTemp("qb_book_file_test.bin", row.bytes);
        EXPECT_EQ(HasOwnBook(path.string()), row.ownBook);
        EXPECT_EQ(DetectBookFileVersion(path.string()).value(), 40);
        Result<Book> result = LoadBookFile(path.string());
        ASSERT_TRUE(result.ok()) << result.error().what();
        EXPECT_EQ(result.value().notes.size(), 1u) << "no phantom note from the bytes left over";
        EXPECT_EQ(result.value().notes.first()->record.Name, u"inside");
        EXPECT_TRUE(result.value().diagnostics.empty()) << result.value().diagnostics[0].describe();
        if (row.ownBook) {
            // The book loaded as the program's own must end at the same place, so leftover trailer
            // bytes must not turn into a note or a diagnostic here either.
            Result<Book> own = LoadOwnBook(path.string());
            ASSERT_TRUE(own.ok());
            EXPECT_EQ(own.value().notes.size(), 1u);
            EXPECT_TRUE(own.value().diagnostics.empty());
        }
        std::filesystem::remove(path);
    }
}

TEST(BookFile, ProgramsWithoutABookAndMissingFilesFail) {
    // A hundred bytes of 7 hold neither a trailer tag at the end nor a book magic at the start, so
    // both ways of finding a book fail.
    auto path = test::writeTemp("qb_book_file_plain.bin", std::vector<uint8_t>(100, 7));
    EXPECT_FALSE(HasOwnBook(path.string()));
    EXPECT_EQ(DetectBookFileVersion(path.string()).error().code(), ErrorCode::NotABook);
    EXPECT_STREQ(LoadOwnBook(path.string()).error().what(),
                 "The program carries no book of its own.");
    // Without a trailer the general load tries byte 0, which is why its message names that
    // position while LoadOwnBook reports that the program carries no book.
    Result<Book> plain = LoadBookFile(path.string());
    EXPECT_EQ(plain.error().code(), ErrorCode::NotABook);
    EXPECT_STREQ(plain.error().what(), "No Quillbox book starts at byte 0.");
    std::filesystem::remove(path);
    // A file that cannot be opened gives Io, distinct from NotABook for one that was read.
    // HasOwnBook has no error to return and answers false.
    EXPECT_EQ(LoadBookFile("/nonexistent/book.qbp").error().code(), ErrorCode::Io);
    EXPECT_EQ(DetectBookFileVersion("/nonexistent/book.qbp").error().code(), ErrorCode::Io);
    EXPECT_FALSE(HasOwnBook("/nonexistent/reader"));
}

TEST(BookFile, TrailerPointingOutsideTheFileIsAnError) {
    std::vector<uint8_t> bytes(64, 0);
    // The offset goes to bytes 56 to 59 and the tag to bytes 60 to 63 of a 64-byte file. The
    // offset, 1 << 30 = 1073741824, lies far past the end, and the error must carry that value as
    // its position.
    int32_t offset = 1 << 30;
    std::memcpy(bytes.data() + 56, &offset, 4);
    bytes = withTag(bytes, format::kTrailerTag);
    auto path = test::writeTemp("qb_book_file_bad_trailer.bin", bytes);
    Result<Book> result = LoadOwnBook(path.string());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), ErrorCode::Truncated);
    EXPECT_EQ(result.error().offset(), offset);
    std::filesystem::remove(path);
}

// A large file is read a window at a time: records that straddle two windows, and a note
// area cut short far from the start, read as they do from memory.
TEST(BookFile, LargeFilesLoadAsTheSameBytesInMemory) {
    Book b = test::emptyBook(40);
    NoteNode* chapter = nullptr;
    // Notes 1, 5 and 9 are top-level notebooks and the three after each become its children.
    // `chapter` is set by note 1 before a child needs it.
    for (int32_t id = 1; id <= 12; ++id) {
        TNoteRecord n = test::note(id, id % 4 == 1 ? nkNotebook : nkRichText, u"page");
        // Sizes grow by 1001 bytes a note, so record starts do not fall at regular distances. The
        // content is filled with the note's own number, which lets the count below expose bytes
        // taken from a neighbour.
        n.ContentStream.assign(static_cast<size_t>(700000 + id * 1001), static_cast<uint8_t>(id));
        NoteNode* node = b.notes.append(id % 4 == 1 ? nullptr : chapter);
        if (id % 4 == 1) chapter = node;
        node->record = n;
    }
    const std::vector<uint8_t> whole = writeBookFile(b);
    struct Row {
        const char* name;
        size_t size;
    };
    // The first eight contents take 5636036 bytes and the ninth adds 709009, so a cut at 5900000
    // falls inside the ninth note for as long as the headers and record fields stay small beside
    // that.
    for (const Row& row : {Row{"whole", whole.size()}, Row{"cut in its ninth note", 5900000}}) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> bytes(whole.begin(),
                                         whole.begin() + static_cast<long>(row.size));
        auto path = test::writeTemp("qb_book_file_large.qbp", bytes);
        Result<Book> fromFile = LoadBookFile(path.string());
        Result<Book> inMemory = LoadBook(SharedBytes(bytes));
        ASSERT_TRUE(fromFile.ok()) << fromFile.error().what();
        ASSERT_TRUE(inMemory.ok());
        std::vector<std::string> read, expected;
        for (auto [book, into] :
             {std::pair{&fromFile.value(), &read}, {&inMemory.value(), &expected}}) {
            book->notes.forEach([&, into = into](const NoteNode& node) {
                // The content is loaded while the file still exists, as it is removed only at the
                // end of the row.
                const SharedBytes content = node.record.ContentStream.load();
                into->push_back(
                    std::to_string(node.record.NoteId) + " at depth " +
                    std::to_string(node.depth()) + ": " + std::to_string(content.size()) +
                    " bytes, " +
                    std::to_string(std::count(content.begin(), content.end(),
                                              static_cast<uint8_t>(node.record.NoteId))) +
                    " its own");
            });
            // Diagnostics join the same list, so the two loads must also agree on where the cut
            // was found.
            for (const Diagnostic& d : book->diagnostics) into->push_back(d.describe());
        }
        EXPECT_EQ(read, expected);
        // Two empty lists would be equal too. The eight notes before the cut are the least that
        // either row must show.
        EXPECT_GE(read.size(), 8u);
        std::filesystem::remove(path);
    }
}

// A file of `size` zero bytes, apart from `tail` at its end, that counts what is read of it.
class CountingSource final : public RandomAccessSource {
public:
    // `tail` must not be longer than `size`. An empty tail makes a file of zeros, and a tail as
    // long as the file makes it an in-memory file with a read counter.
    CountingSource(int64_t size, std::vector<uint8_t> tail) : size_(size), tail_(std::move(tail)) {}
    int64_t size() const override { return size_; }
    void readAt(int64_t pos, uint8_t* dst, size_t n) override {
        bytesRead += static_cast<int64_t>(n);
        // With a size of 3221225472 and an 8-byte trailer the tail starts at 3221225464. Positions
        // are 64-bit, since they pass the range of int32_t. The range read must lie within the
        // file, as nothing here checks it.
        const int64_t tailStart = size_ - static_cast<int64_t>(tail_.size());
        for (size_t i = 0; i < n; ++i) {
            const int64_t at = pos + static_cast<int64_t>(i);
            dst[i] = at >= tailStart ? tail_[static_cast<size_t>(at - tailStart)] : 0;
        }
    }
    int64_t bytesRead = 0;

private:
    int64_t size_;
    std::vector<uint8_t> tail_;
};

// Lays out the eight bytes as the loader reads them: the book's offset first, then the tag, which
// withTag writes over the last four zeros.
std::vector<uint8_t> trailer(int32_t bookOffset) {
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &bookOffset, 4);
    return withTag(bytes, format::kTrailerTag);
}

// "Not a book" is told from the first bytes and the trailer, whatever the file's size.
TEST(BookFile, LargeFilesThatAreNoBookAreRefusedFromTheirEnds) {
    constexpr int64_t kThreeGigabytes = int64_t{3} << 30;
    struct Row {
        const char* name;
        std::vector<uint8_t> tail;
        int64_t refusedAt;
    };
    // The second trailer names 1 << 30, a position inside the 3 GiB file, so the refusal comes
    // from the zeros found there and not from the range check. The error offset tells which start
    // was tried.
    const Row rows[] = {
        {"no trailer", {}, 0},
        {"a trailer naming zeros", trailer(1 << 30), 1 << 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountingSource file(kThreeGigabytes, row.tail);
        Result<int64_t> start = FindBookStart(file);
        ASSERT_FALSE(start.ok());
        EXPECT_EQ(start.error().code(), ErrorCode::NotABook);
        EXPECT_EQ(start.error().offset(), row.refusedAt);
        EXPECT_LE(file.bytesRead, 256 * 1024) << "a few windows, not the file";
    }
    // The real file, sparse: it takes no room on the disk.
    test::PrivateFolder folder;
    ASSERT_TRUE(folder.made());
    // The stream creates an empty file and closes it at the end of its block, because truncate
    // needs an existing file to extend.
    const std::string path = (folder / "large.bin").string();
    { std::ofstream create(path); }
    ASSERT_EQ(truncate(path.c_str(), kThreeGigabytes), 0);
    EXPECT_EQ(LoadBookFile(path).error().code(), ErrorCode::NotABook);
    EXPECT_EQ(LoadOwnBook(path).error().code(), ErrorCode::NotABook);
}

TEST(BookFile, FindBookStartFindsStandAloneAndAppendedBooks) {
    const std::vector<uint8_t> stream = writeBookFile(smallBook());
    const std::vector<uint8_t> exe =
        appendBookToExecutable(std::vector<uint8_t>(1000, 0x90), stream);
    // Here the tail is the whole file, so the source returns exactly these bytes. The program is
    // 1000 bytes long, which makes 1000 the expected start of the appended book.
    for (const auto& [bytes, start] : {std::pair{stream, int64_t{0}}, {exe, int64_t{1000}}}) {
        CountingSource file(static_cast<int64_t>(bytes.size()), bytes);
        EXPECT_EQ(FindBookStart(file).value(), start);
    }
}

// A book whose note area turns into zeros (a file made room for, or cut short by a crash)
// ends its notes there instead of reading an empty note from every few hundred zeros.
TEST(BookFile, NoteAreaOfZerosEndsTheNotes) {
    for (int version : {40, 36, 25, 20, 10}) {
        SCOPED_TRACE(version);
        Book b = test::emptyBook(version);
        for (int32_t id : {1, 2})
            b.notes.append(nullptr)->record = test::note(id, nkNotebook, u"n");
        std::vector<uint8_t> bytes = writeBookFile(b);
        // The notes end where the trailer area begins, and the 1 MiB of zeros goes in at that
        // point. The trailer stays last, and the diagnostic must name the first inserted byte.
        const auto notesEnd = static_cast<int64_t>(bytes.size()) - format::kTrailerSize;
        bytes.insert(bytes.end() - format::kTrailerSize, size_t{1} << 20, 0);
        Result<Book> loaded = test::load(bytes);
        ASSERT_TRUE(loaded.ok()) << loaded.error().what();
        EXPECT_EQ(loaded.value().notes.size(), 2u);
        ASSERT_EQ(loaded.value().diagnostics.size(), 1u);
        EXPECT_EQ(loaded.value().diagnostics[0].offset, notesEnd);
        EXPECT_EQ(loaded.value().diagnostics[0].describe(),
                  "The note area holds only zero bytes from here: the book shows the 2 notes "
                  "before them at byte " +
                      std::to_string(notesEnd) + ".");
    }
}

// Zero bytes short of a run are read as the notes they are.
TEST(BookFile, AFewBlankRecordsAreStillNotes) {
    Book b = test::emptyBook(40);
    b.notes.append(nullptr)->record = test::note(1, nkNotebook, u"first");
    b.notes.append(nullptr)->record = test::note(2, nkNotebook, u"last");
    std::vector<uint8_t> bytes = writeBookFile(b);
    // Entry 1 is where the second note's record starts, so the zeros land exactly between two
    // records.
    const int64_t secondNote = test::recordBoundaries(b)[1];
    // A blank version 40 record takes kNoteRecord40FixedSize + 40 bytes, so this makes three whole
    // ones and 2 + 3 = 5 notes. Any other length would shift the start of the record behind them,
    // which the check on "last" would show.
    bytes.insert(bytes.begin() + secondNote, 3 * (format::kNoteRecord40FixedSize + 40), 0);
    Result<Book> loaded = test::load(bytes);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().notes.size(), 5u);
    EXPECT_EQ(loaded.value().notes.last()->record.Name, u"last");
    EXPECT_TRUE(loaded.value().diagnostics.empty());
}

}  // namespace
}  // namespace qb
