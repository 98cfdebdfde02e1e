// Books cut or overwritten anywhere: every cut gives a clear error or the notes that
// end before the cut, with a diagnostic; never a crash, a hang or a made-up note. Read
// from memory and from a file alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "book/book_format.h"
#include "book/packed_stream.h"
#include "book/password.h"
#include "book_fixtures.h"

namespace qb {
namespace {

// Each byte of the first 4 KiB, each byte around a note record's boundary, and a
// sample of the rest.
std::set<int64_t> cutPoints(int64_t size, const std::vector<int64_t>& boundaries, int stride) {
    std::set<int64_t> cuts;
    for (int64_t at = 0; at < std::min<int64_t>(size, 4096); ++at) cuts.insert(at);
    for (int64_t boundary : boundaries)
        for (int64_t at = boundary - 20; at <= boundary + 28; ++at)
            if (at >= 0 && at <= size) cuts.insert(at);
    for (int64_t at = 4096; at < size; at += stride) cuts.insert(at);
    cuts.insert(size);
    return cuts;
}

// A clear error, or a book whose notes all end before the note area does; losing
// notes without a word is allowed only where the note area ends before the next record
// starts, or 8 bytes after it (as a book file's own last bytes).
// `endOfNotes` and the boundaries are offsets in the data the reader read.
void expectCleanOutcome(const Result<Book>& result, int64_t endOfNotes, size_t fullNotes,
                        const std::vector<int64_t>& boundaries) {
    if (!result.ok()) {
        const ErrorCode code = result.error().code();
        EXPECT_TRUE(code == ErrorCode::Truncated || code == ErrorCode::NotABook)
            << result.error().what();
        EXPECT_GT(std::string(result.error().what()).size(), 10u);
        return;
    }
    const Book& book = result.value();
    ASSERT_LE(book.notes.size(), fullNotes);
    if (book.notes.size() == fullNotes) return;
    const int64_t boundary = boundaries[book.notes.size()];
    if (endOfNotes <= boundary || endOfNotes == boundary + format::kTrailerSize) return;
    ASSERT_FALSE(book.diagnostics.empty());
    EXPECT_EQ(book.diagnostics.back().code, ErrorCode::Truncated);
    EXPECT_EQ(book.diagnostics.back().offset, boundary);
}

// The same bytes as a file whose contents are read when loaded: the same outcome, and
// every content loads as the one read from memory.
void expectSameFromFile(const Result<Book>& inMemory, const std::vector<uint8_t>& bytes,
                        const LoadOptions& options) {
    const Result<Book> inFile =
        LoadBookFrom(std::make_shared<MemorySource>(SharedBytes(bytes)), options);
    ASSERT_EQ(inFile.ok(), inMemory.ok());
    if (!inFile.ok())
        EXPECT_EQ(inFile.error().code(), inMemory.error().code());
    else
        EXPECT_EQ(test::describeBook(inFile.value()), test::describeBook(inMemory.value()));
}

TEST(TruncationSweep, EveryVersionCutAnywhereEndsCleanly) {
    for (int version : {10, 20, 21, 25, 30, 36, 40}) {
        SCOPED_TRACE(version);
        const Book book = test::sampleLikeBook(version);
        const std::vector<uint8_t> bytes = writeBookFile(book);
        const std::vector<int64_t> boundaries = test::recordBoundaries(book);
        LoadOptions options;
        options.addIcon = [](std::span<const uint8_t>) { return std::optional<int32_t>(187); };
        for (int64_t keep : cutPoints(static_cast<int64_t>(bytes.size()), boundaries, 61)) {
            SCOPED_TRACE(keep);
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + keep);
            const Result<Book> inMemory = test::load(cut, options);
            expectCleanOutcome(inMemory, keep - format::kTrailerSize, book.notes.size(),
                               boundaries);
            expectSameFromFile(inMemory, cut, options);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(TruncationSweep, SelfContainedBookCutAnywhereEndsCleanly) {
    const std::vector<uint8_t> program(3000, 0x90);
    const Book book = test::sampleLikeBook(40);
    const std::vector<uint8_t> bookFile = writeBookFile(book);
    std::vector<int64_t> boundaries = test::recordBoundaries(book);
    for (int64_t& boundary : boundaries) boundary += static_cast<int64_t>(program.size());
    // Files are slow to write: a few cuts around each record boundary and a sample.
    std::set<int64_t> cuts;
    for (int64_t boundary : test::recordBoundaries(book))
        for (int64_t at = boundary - 9; at <= boundary + 9; at += 3) cuts.insert(at);
    for (int64_t at = 0; at < static_cast<int64_t>(bookFile.size()); at += 397) cuts.insert(at);
    for (int64_t keep : cuts) {
        if (keep < format::kMinBookSizeWithPasswordArea) continue;  // shorter is not a book
        SCOPED_TRACE(keep);
        // A book cut short behind an intact trailer, and the same program cut itself.
        const std::vector<uint8_t> cutBook(bookFile.begin(), bookFile.begin() + keep);
        const auto file = appendBookToExecutable(program, cutBook);
        const auto path = test::writeTemp("sweep-cut.bin", file);
        expectCleanOutcome(LoadBookFile(path.string()), static_cast<int64_t>(program.size()) + keep,
                           book.notes.size(), boundaries);
        test::writeTemp(path.filename().string(), {file.begin(), file.end() - 5});
        Result<Book> noTrailer = LoadBookFile(path.string());
        ASSERT_FALSE(noTrailer.ok());
        EXPECT_EQ(noTrailer.error().code(), ErrorCode::NotABook);
        if (HasFatalFailure()) break;
    }
}

// Counts, lengths and levels overwritten with hostile values at every note record
// boundary and across the header.
TEST(TruncationSweep, OverwrittenFieldsEndCleanly) {
    for (int version : {21, 40}) {
        SCOPED_TRACE(version);
        // The fixed part and the count of every text and blob after it.
        const size_t minimumRecordSize = version == 40 ? 187 + 10 * 4 : 320 + 4;
        const Book book = test::sampleLikeBook(version);
        const std::vector<uint8_t> bytes = writeBookFile(book);
        std::set<int64_t> spots;
        for (int64_t at = 0; at + 4 <= static_cast<int64_t>(bytes.size()) && at < 1600; at += 3)
            spots.insert(at);
        for (int64_t boundary : test::recordBoundaries(book))
            for (int64_t at = boundary; at < boundary + 260; ++at)
                if (at + 4 <= static_cast<int64_t>(bytes.size())) spots.insert(at);
        for (int64_t at : spots) {
            for (int32_t value : {-1, 0x7FFFFFFF, INT32_MIN, 70000}) {
                std::vector<uint8_t> damaged = bytes;
                std::memcpy(damaged.data() + at, &value, 4);
                Result<Book> result = test::load(damaged);
                expectSameFromFile(result, damaged, {});
                if (!result.ok()) {
                    EXPECT_NE(result.error().code(), ErrorCode::Io) << at;
                    EXPECT_FALSE(result.error().detail().empty()) << at;
                    continue;
                }
                // Every note is a whole record of the file: none is made out of nothing.
                EXPECT_LE(result.value().notes.size(), bytes.size() / minimumRecordSize) << at;
            }
        }
    }
}

}  // namespace
}  // namespace qb
