// A book file is read for its records; each note's content is read when it is loaded,
// from the file as it was when the book was opened, and never from another version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "book/content_store.h"
#include "book_fixtures.h"
#include "core/error.h"
#include "core/open_file.h"
#include "private_folder.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// Truncating lets a second call on the same path replace what was there. The stream is a
// temporary, so it is flushed and closed when the statement ends, before a caller opens the file
// to read it.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The icon callback gives 187 for whatever bytes it gets, so books loaded in different ways cannot
// differ in their icon numbers when their descriptions are compared.
LoadOptions withIcons(std::optional<std::string> password = std::nullopt) {
    LoadOptions options;
    options.password = std::move(password);
    options.addIcon = [](std::span<const uint8_t>) { return std::optional<int32_t>(187); };
    return options;
}

// The load from memory is the reference: its description is taken first, and each way of loading
// the same bytes from a file has to give an equal one.
TEST(LazyBookFile, EveryVersionLoadsAsFromMemory) {
    test::PrivateFolder folder;
    ASSERT_TRUE(folder.made());
    for (int version : {10, 20, 21, 25, 30, 36, 40}) {
        SCOPED_TRACE(version);
        Book book = test::sampleLikeBook(version);
        // Versions 10, 20 and 21 get no stored password here, yet they are loaded with "book" as
        // well and have to open all the same.
        if (version >= 25) book.storedPassword = ScramblePassword("book");
        const std::vector<uint8_t> bytes = writeBookFile(book);
        const Result<Book> inMemory = test::load(bytes, withIcons("book"));
        ASSERT_TRUE(inMemory.ok()) << inMemory.error().what();
        const std::vector<std::string> expected = test::describeBook(inMemory.value());

        const fs::path alone = folder / "alone.qbp";
        writeFile(alone, bytes);
        const fs::path program = folder / "program";
        // The 3000 filler bytes play the program that the book is joined to. Contents therefore
        // have to be found in a file that holds more than the book.
        writeFile(program, appendBookToExecutable(std::vector<uint8_t>(3000, 0x90), bytes));
        // The lambdas hold the paths and options by reference or build them on call, so they must
        // run within this pass of the loop, while both files hold the current version.
        const std::pair<const char*, std::function<Result<Book>()>> ways[] = {
            {"stand-alone", [&] { return LoadBookFile(alone.string(), withIcons("book")); }},
            {"self-contained", [&] { return LoadOwnBook(program.string(), withIcons("book")); }},
            {"self-contained opened as a book",
             [&] { return LoadBookFile(program.string(), withIcons("book")); }},
        };
        for (const auto& [way, load] : ways) {
            SCOPED_TRACE(way);
            const Result<Book> inFile = load();
            ASSERT_TRUE(inFile.ok()) << inFile.error().what();
            EXPECT_EQ(test::describeBook(inFile.value()), expected);
        }
        // A wrong password can only be refused where one was stored above, hence the same version
        // bound.
        if (version >= 25) {
            EXPECT_EQ(LoadBookFile(alone.string(), withIcons("wrong")).error().code(),
                      ErrorCode::WrongPassword);
        }
    }
}

// Two pages of 3000 bytes, and the same book with the first page one byte shorter and the
// second one longer: a file of the same size whose contents lie elsewhere.
std::vector<uint8_t> twoPages(size_t first, size_t second) {
    Book b = test::emptyBook(40);
    // Page 1 is filled with the character '1' and page 2 with '2', so counting one character shows
    // whose bytes a load returned. Sizes 3000 and 3000 or 2999 and 3001 both add up to 6000, which
    // keeps the file size equal.
    for (auto [id, size] : {std::pair{1, first}, {2, second}}) {
        TNoteRecord n = test::note(id, nkRichText, u"page");
        n.ContentStream.assign(size, static_cast<uint8_t>('0' + id));
        b.notes.append(nullptr)->record = n;
    }
    return writeBookFile(b);
}

// Each row opens a fresh book, loads only the first note, changes the file and then loads both
// notes. The first tests a content already cached, the second one that still has to come from the
// file.
TEST(LazyBookFile, AChangedFileSaysSoAndShowsNoOtherBytes) {
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool saysChanged;  // else: says it cannot be read any more
        // False where only the contents tell the change: a content kept from before is
        // still the one of the version opened.
        bool identityChanges = true;
    };
    const auto laterTime = [](const fs::path& path) {
        // A step of two seconds makes the time differ even if the write falls into the same tick
        // of a coarse file clock.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    };
    const Row rows[] = {
        {"rewritten in place",
         [&](const fs::path& path) {
             // Opening for both input and output keeps the existing bytes, so only four of them
             // change and the size stays the same.
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(-100, std::ios::end);
             f.write("XXXX", 4);
             // Closing first matters: buffered bytes written out later would set the file time
             // again, after it was moved on.
             f.close();
             laterTime(path);
         },
         true},
        {"rewritten with its contents moved, keeping its time",
         [](const fs::path& path) {
             // The time is taken before the write and put back after the close. As the size is
             // equal too, only the contents can give the change away.
             const auto time = fs::last_write_time(path);
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             // With page 1 one byte shorter, the length before page 2 starts one byte earlier. A
             // read at the old place finds 0B 00 00 and a '2' of the page instead of the length
             // 3000, and so notices the move.
             const std::vector<uint8_t> moved = twoPages(2999, 3001);
             f.write(reinterpret_cast<const char*>(moved.data()),
                     static_cast<std::streamsize>(moved.size()));
             f.close();
             fs::last_write_time(path, time);
         },
         true, false},
        {"cut short", [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) / 2); },
         true},
        {"grown", [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) + 100); },
         true},
        {"replaced",
         [](const fs::path& path) {
             // The new file has the same bytes as the old one and takes its name by the rename, so
             // this row expects a replaced file to count as changed even with equal contents.
             const fs::path other = path.string() + ".new";
             writeFile(other, twoPages(3000, 3000));
             fs::rename(other, path);
         },
         true},
        {"gone", [](const fs::path& path) { fs::remove(path); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PrivateFolder folder;
        ASSERT_TRUE(folder.made());
        const fs::path path = folder / "book.qbp";
        writeFile(path, twoPages(3000, 3000));
        Result<Book> book = LoadBookFile(path.string());
        ASSERT_TRUE(book.ok());
        const NoteNode* first = book.value().notes.FindNoteById(1);
        const NoteNode* second = book.value().notes.FindNoteById(2);
        // Read before the change: held, and cached.
        const SharedBytes held = first->record.ContentStream.load();

        row.change(path);

        for (const NoteNode* node : {first, second}) {
            SCOPED_TRACE(node->record.NoteId);
            const Result<SharedBytes> content =
                catchError([&] { return node->record.ContentStream.load(); });
            // Only the row that keeps size and time may still serve the first note from the cache.
            // In the other rows the cached content has to be refused too, so a load must look at
            // the file before it trusts the cache.
            if (node == first && !row.identityChanges) {
                ASSERT_TRUE(content.ok());
                EXPECT_EQ(std::count(content.value().begin(), content.value().end(), '1'), 3000);
                continue;
            }
            ASSERT_FALSE(content.ok());
            EXPECT_EQ(content.error().code(), ErrorCode::Io);
            // The comparison works both ways: a removed file must fail with some other detail than
            // the one for a changed book.
            EXPECT_EQ(content.error().detail() == kBookChangedOnDisk, row.saysChanged)
                << content.error().detail();
            EXPECT_EQ(node->record.ContentStream.size(), 3000u) << "the tree stays as it was";
        }
        // Bytes handed out before the change belong to their holder and stay whole, whatever later
        // loads report.
        EXPECT_EQ(std::count(held.begin(), held.end(), '1'), 3000);
        // Even the file cut to half its size has to open again. The removed one is left out, as
        // there is nothing to open.
        if (row.saysChanged) {
            EXPECT_TRUE(LoadBookFile(path.string()).ok()) << "it can be reopened";
        }
    }
}

// A source that counts the bytes read of it.
class CountingMemory final : public RandomAccessSource {
public:
    explicit CountingMemory(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    // Each call adds its full length, so reading the same bytes twice counts twice. The copy has
    // no range check: callers must keep pos and n within size().
    void readAt(int64_t pos, uint8_t* dst, size_t n) override {
        read += static_cast<int64_t>(n);
        std::memcpy(dst, bytes_.data() + pos, n);
    }
    int64_t read = 0;

private:
    std::vector<uint8_t> bytes_;
};

// More contents than the cache holds: the book keeps those loaded last.
TEST(LazyBookFile, OpeningStepsOverContentsAndLoadingKeepsFewOfThem) {
    constexpr size_t kContent = size_t{1} << 20;
    // Eight contents more than fit into the cache, so the first ones must have been dropped by the
    // end of the walk.
    constexpr int kNotes = static_cast<int>(limits::kContentCacheBytes / kContent) + 8;
    Book b = test::emptyBook(40);
    for (int32_t id = 1; id <= kNotes; ++id) {
        TNoteRecord n = test::note(id, nkRichText, u"page");
        // The fill byte holds the id only up to 255, and the count below compares it with the
        // whole NoteId. The cache limit in MiB plus 8 must therefore not pass 255.
        n.ContentStream.assign(kContent, static_cast<uint8_t>(id));
        b.notes.append(nullptr)->record = n;
    }
    auto file = std::make_shared<CountingMemory>(writeBookFile(b));
    Result<Book> book = LoadBookFrom(file);
    ASSERT_TRUE(book.ok());
    ASSERT_EQ(book.value().notes.size(), static_cast<size_t>(kNotes));
    // The bound is 64 KiB for each note against 1 MiB of content, so reading even a sixteenth of
    // the contents on opening would break it.
    EXPECT_LT(file->read, 64 * 1024 * kNotes) << "the records, not the contents";

    const NoteNode* last = nullptr;
    book.value().notes.forEach([&](const NoteNode& node) {
        const SharedBytes content = node.record.ContentStream.load();
        EXPECT_EQ(std::count(content.begin(), content.end(), node.record.NoteId),
                  static_cast<long>(kContent));
        last = &node;
    });
    const int64_t readBefore = file->read;
    (void)last->record.ContentStream.load();
    EXPECT_EQ(file->read, readBefore) << "the content loaded last is kept";
    (void)book.value().notes.first()->record.ContentStream.load();
    // The 4 extra bytes are the length stored before the content, which is read again along with
    // it.
    EXPECT_EQ(file->read, readBefore + static_cast<int64_t>(kContent) + 4)
        << "the first one was let go";
}

TEST(LazyBookFile, TheCacheKeepsToItsBound) {
    constexpr int32_t kContent = 1000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 6; ++i) {
        // The length is stored low byte first: 0xE8 is 232 and 0x03 counts 3 * 256 = 768, together
        // 1000.
        bytes.insert(bytes.end(), {0xE8, 0x03, 0, 0});  // kContent
        bytes.insert(bytes.end(), kContent, static_cast<uint8_t>(i));
    }
    auto file = std::make_shared<CountingMemory>(bytes);
    ContentStore store(file, 2500);
    for (int i = 0; i < 6; ++i) {
        // A position names the first content byte, after its length: content 2 begins at 4 + 2 *
        // 1004 = 2012.
        const SharedBytes content = store.read(4 + i * (kContent + 4), kContent);
        EXPECT_EQ(std::count(content.begin(), content.end(), i), kContent);
        EXPECT_LE(store.cachedBytes(), 2500u);
    }
    // Two contents of 1000 fit into 2500 bytes, and a third would make 3000.
    EXPECT_EQ(store.cachedBytes(), 2000u);
    // Taken from position 5, the four bytes before it are 03 00 00 00, a length of 3 instead of
    // 1000, so the read is refused.
    const Result<SharedBytes> misplaced = catchError([&] { return store.read(5, kContent); });
    ASSERT_FALSE(misplaced.ok());
    EXPECT_EQ(misplaced.error().detail(), kBookChangedOnDisk);
}

}  // namespace
}  // namespace qb
