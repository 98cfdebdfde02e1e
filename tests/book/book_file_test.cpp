#include <gtest/gtest.h>

#include <algorithm>

#include "book/book_format.h"
#include "book_fixtures.h"

namespace qb {
namespace {

Book smallBook() {
    Book b = test::emptyBook(40);
    b.notes.append(nullptr)->record = test::note(1, nkRichText, u"inside");
    return b;
}

std::vector<uint8_t> withTag(std::vector<uint8_t> bytes, int32_t tag) {
    std::memcpy(bytes.data() + bytes.size() - 4, &tag, 4);
    return bytes;
}

TEST(BookFile, StandAloneAndSelfContainedFilesLoad) {
    const std::vector<uint8_t> program(1000, 0x90);
    BookWriter w(smallBook());
    w.addTree(smallBook().notes);
    auto stream = w.stream();
    auto exe = appendBookToExecutable(program, stream);
    // A book appended to a book that was itself a self-contained program.
    auto twice = appendBookToExecutable(
        appendBookToExecutable(program, std::vector<uint8_t>(50, 1)), stream);
    // Saving as a program copies the whole book file, its own last 8 bytes too.
    auto copiedFile = appendBookToExecutable(program, writeBookFile(smallBook()));
    Book inner = test::emptyBook(30);
    for (int32_t id : {7, 8}) inner.notes.append(nullptr)->record = test::note(id, nkImage, u"x");
    auto behindAnother = appendBookToExecutable(
        appendBookToExecutable(program, writeBookFile(inner)), writeBookFile(smallBook()));

    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ownBook;
    };
    const Row rows[] = {
        {"stand-alone", writeBookFile(smallBook()), false},
        {"program with the usual tag", exe, true},
        {"program with the other tag", withTag(exe, format::kTrailerTagAlternative), true},
        {"program with a book inside a program", twice, true},
        {"program with a whole book file", copiedFile, true},
        {"book file behind another self-contained book", behindAnother, true},
    };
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
            Result<Book> own = LoadOwnBook(path.string());
            ASSERT_TRUE(own.ok());
            EXPECT_EQ(own.value().notes.size(), 1u);
            EXPECT_TRUE(own.value().diagnostics.empty());
        }
        std::filesystem::remove(path);
    }
}

TEST(BookFile, ProgramsWithoutABookAndMissingFilesFail) {
    auto path = test::writeTemp("qb_book_file_plain.bin", std::vector<uint8_t>(100, 7));
    EXPECT_FALSE(HasOwnBook(path.string()));
    EXPECT_EQ(DetectBookFileVersion(path.string()).error().code(), ErrorCode::NotABook);
    EXPECT_STREQ(LoadOwnBook(path.string()).error().what(),
                 "The program carries no book of its own.");
    Result<Book> plain = LoadBookFile(path.string());
    EXPECT_EQ(plain.error().code(), ErrorCode::NotABook);
    EXPECT_STREQ(plain.error().what(), "No Quillbox book starts at byte 0.");
    std::filesystem::remove(path);
    EXPECT_EQ(LoadBookFile("/nonexistent/book.qbp").error().code(), ErrorCode::Io);
    EXPECT_EQ(DetectBookFileVersion("/nonexistent/book.qbp").error().code(), ErrorCode::Io);
    EXPECT_FALSE(HasOwnBook("/nonexistent/reader"));
}

TEST(BookFile, TrailerPointingOutsideTheFileIsAnError) {
    std::vector<uint8_t> bytes(64, 0);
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

// The loaded notes keep their streams as slices of the file read into memory: the file
// cut short, emptied or overwritten afterwards changes nothing of the open book.
TEST(BookFile, LoadedNotesKeepTheirContentWhenTheFileChanges) {
    Book b = test::emptyBook(40);
    for (int32_t id : {1, 2}) {
        TNoteRecord n = test::note(id, nkRichText, u"page");
        n.ContentStream.assign(3000, static_cast<uint8_t>('0' + id));
        n.changeRare().IconStream = {0, 0, 1, 0};
        b.notes.append(nullptr)->record = n;
    }
    auto path = test::writeTemp("qb_book_file_changes.qbp", writeBookFile(b));
    Result<Book> loaded = LoadBookFile(path.string());
    ASSERT_TRUE(loaded.ok());
    for (const std::vector<uint8_t>& replacement :
         {std::vector<uint8_t>(), std::vector<uint8_t>(64, 0xFF)}) {
        test::writeTemp("qb_book_file_changes.qbp", replacement);
        for (int32_t id : {1, 2}) {
            SCOPED_TRACE(id);
            const TNoteRecord& r = loaded.value().notes.FindNoteById(id)->record;
            ASSERT_EQ(r.ContentStream.size(), 3000u);
            EXPECT_EQ(std::count(r.ContentStream.begin(), r.ContentStream.end(), '0' + id), 3000);
            EXPECT_EQ(std::vector<uint8_t>(r.rare().IconStream.begin(), r.rare().IconStream.end()),
                      (std::vector<uint8_t>{0, 0, 1, 0}));
        }
    }
    std::filesystem::remove(path);
}

// A large file arrives in pieces while its notes are read: records that straddle two
// pieces, and a note area cut short far from the start, read as they do from memory.
TEST(BookFile, LargeFilesLoadAsTheSameBytesInMemory) {
    Book b = test::emptyBook(40);
    NoteNode* chapter = nullptr;
    for (int32_t id = 1; id <= 12; ++id) {
        TNoteRecord n = test::note(id, id % 4 == 1 ? nkNotebook : nkRichText, u"page");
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
                const SharedBytes& content = node.record.ContentStream;
                into->push_back(
                    std::to_string(node.record.NoteId) + " at depth " +
                    std::to_string(node.depth()) + ": " + std::to_string(content.size()) +
                    " bytes, " +
                    std::to_string(std::count(content.begin(), content.end(),
                                              static_cast<uint8_t>(node.record.NoteId))) +
                    " its own");
            });
            for (const Diagnostic& d : book->diagnostics) into->push_back(d.describe());
        }
        EXPECT_EQ(read, expected);
        EXPECT_GE(read.size(), 8u);
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace qb
