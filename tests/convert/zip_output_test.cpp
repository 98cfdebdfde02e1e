// Entries of an archive wait on disk until it is written; what is read back must be what
// was written, in the order it was finished, with the first entry stored as it is.
#include "convert/zip_output.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>

#include "core/error.h"

namespace qb::convert {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    std::string bytes;
    zip_uint16_t method;
};

// Returns a value, so the fatal ASSERT macros cannot be used here; a failed open is recorded and
// then left through the explicit return.
std::vector<Entry> readArchive(const fs::path& path) {
    int error = 0;
    // ZIP_CHECKCONS has libzip run stricter consistency checks on the archive, so a malformed one
    // fails to open.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(archive, nullptr) << error;
    if (!archive) return {};
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // stat.size is the unpacked size, so one zip_fread can fetch the whole entry. For an empty
        // entry both sides of the check are 0.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()),
                  static_cast<zip_int64_t>(bytes.size()));
        zip_fclose(file);
        // The name belongs to the archive and has to be copied into the Entry before zip_close.
        entries.push_back({stat.name, std::move(bytes), stat.comp_method});
    }
    zip_close(archive);
    return entries;
}

// The remainder is taken before the seed is added, so the bytes repeat every 251 positions: index
// 0 gives the seed, index 1 the seed plus 7, index 36 (252 % 251) the seed plus 1. Such repetition
// is what lets the larger entries deflate.
std::string patterned(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
    return bytes;
}

// The process id keeps test processes running side by side apart. Tests of one process share the
// folder, so each starts by emptying it.
fs::path scratchFolder() {
    const fs::path folder =
        fs::temp_directory_path() / ("qb-zip-output-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(ZipOutput, EntriesWrittenWholeAndStreamedReadBackInTheOrderFinished) {
    const fs::path folder = scratchFolder();
    const fs::path path = folder / "book.epub";
    // Three pieces and 17 bytes over, appended 1000 at a time, so the stream spans several pieces
    // and ends on a partial one.
    const std::string big = patterned(3 * kStreamPiece + 17, 'a');
    const std::string large = patterned(200 * 1024, 'x');
    // Deflating would shrink it, but a first entry is stored as it is.
    const std::string first = patterned(5000, 'm');
    {
        ZipOutput zip(path.string());
        zip.write("first", first);
        // Created second but closed after "nothing", so it comes fifth in the archive: an entry
        // takes its place when it is closed, not when it is created.
        std::unique_ptr<FileStream> stream = zip.create("streamed.xml");
        zip.write("empty", "");
        for (size_t at = 0; at < big.size(); at += 1000) {
            stream->append(std::string_view(big).substr(at, 1000));
            if (at == 0) zip.write("pages/one.xhtml", large);
        }
        std::unique_ptr<FileStream> nothing = zip.create("nothing");
        nothing->close();
        stream->close();
        zip.write("pages/two.xhtml", "two");
        zip.finish();
    }
    const std::vector<Entry> entries = readArchive(path);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"first", first}, {"empty", ""},         {"pages/one.xhtml", large},
        {"nothing", ""},  {"streamed.xml", big}, {"pages/two.xhtml", "two"}};
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(entries[i].name, expected[i].first);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both contents, which run to
        // 200 KiB and more.
        EXPECT_TRUE(entries[i].bytes == expected[i].second);
        // libzip stores what deflating does not make smaller.
        if (i == 0 || expected[i].second.size() < 1000)
            EXPECT_EQ(entries[i].method, ZIP_CM_STORE);
        else
            EXPECT_EQ(entries[i].method, ZIP_CM_DEFLATE);
    }
    // Where the entries waited is gone with the writer.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

TEST(ZipOutput, AnEntryRefusedLeavesTheOthersWhole) {
    const fs::path folder = scratchFolder();
    const fs::path path = folder / "book.epub";
    {
        ZipOutput zip(path.string());
        zip.write("one", "first");
        // The name is already taken. The refusal must neither replace the bytes of the first "one"
        // nor stop later entries and finish() from working.
        EXPECT_THROW(zip.write("one", "refused"), Error);
        zip.write("two", "second");
        zip.finish();
    }
    const std::vector<Entry> entries = readArchive(path);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].bytes, "first");
    EXPECT_EQ(entries[1].bytes, "second");
    fs::remove_all(folder);
}

TEST(ZipOutput, AnArchiveGivenUpOrOutOfReachLeavesNothing) {
    const fs::path folder = scratchFolder();
    {
        // The writer goes out of scope without finish(), and the folder is looked at only after
        // that.
        ZipOutput zip((folder / "given-up.epub").string());
        zip.write("mimetype", "application/epub+zip");
        // The temporary stream is destroyed at the end of this statement without close(), so an
        // entry is left half written.
        zip.create("half")->append("written");
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_THROW(ZipOutput((folder / "no-such-folder" / "book.epub").string()), Error);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qb::convert
