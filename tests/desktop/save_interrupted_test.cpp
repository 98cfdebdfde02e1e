// Every file the reader writes, saved over an older one while the disk fills up or the
// process dies at each write, flush and rename of the save in turn: afterwards each
// file is the old one or the new one, whole, and nothing else is left in its folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QRect>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "core/safe_save.h"
#include "document/bookmark_store.h"
#include "desktop/reader_settings.h"
#include "document/reading_positions.h"
#include "desktop/recent_books.h"
#include "desktop/save_as_exe.h"
#include "search/lexicon.h"
#include "search/word_index_cache.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// Relative path to bytes, of every file under a folder.
using Files = std::map<std::string, std::string>;

// Paths are relative to the folder, so the contents of two different temporary folders can be
// compared directly. Subfolders are searched, but only regular files are recorded; an empty folder
// makes no difference.
Files filesIn(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in),
                                                              {}};
    }
    return files;
}

QString in(const fs::path& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

// The left edge is what differs between the older and the newer settings file.
ReaderStateToSave windowAt(int left) {
    ReaderStateToSave state;
    state.bounds = QRect(left, 20, 640, 480);
    state.openFilename = "/books/Manual.qbp";
    return state;
}

TBookmarkRecord bookmark(const std::string& name, int32_t noteId) {
    TBookmarkRecord b;
    b.Origin = 1;
    b.Name = name;
    b.NoteId = noteId;
    return b;
}

// Each index gets two entries, its own word and "reader", which is the {2, 2} expected when it is
// loaded again.
Result<search::LexiconSize> storeIndex(const fs::path& dir, const std::string& key,
                                       const char* word) {
    search::Lexicon lexicon;
    lexicon.AddWordOccurrence(3, 1, word);
    lexicon.AddWordOccurrence(4, 2, "reader");
    return search::WordIndexCache((dir / "cache").string(), 1 << 30).store(lexicon, key);
}

// A later start finds the new index whole or not at all, and the older one as it was.
void expectIndexWholeOrMissing(const fs::path& dir) {
    // A new cache object reads the folder as a later start would, with nothing remembered from the
    // store.
    search::WordIndexCache cache((dir / "cache").string(), 1 << 30);
    search::Lexicon older;
    EXPECT_TRUE(cache.load(older, "w1-old").ok());
    search::Lexicon newer;
    auto loaded = cache.load(newer, "w1-new");
    if (loaded) {
        EXPECT_EQ(loaded.value(), (search::LexiconSize{2, 2}));
    } else {
        // The three files are those of the older index. A new index that does not load must not
        // have left even one more.
        EXPECT_EQ(filesIn(dir / "cache").size(), 3u) << "no part of the new index stays";
    }
}

// One kind of save, as steps that can be repeated in any folder. prepare must write the same bytes
// each time, because the files of one folder are compared with those of another. checkAfterwards
// does nothing unless a row sets it, for saves whose result must also be judged by loading it.
struct Writer {
    const char* name;
    // Leaves the older file (and what the save reads) in the folder.
    std::function<void(const fs::path& dir)> prepare;
    // The save under test; true when it reports success.
    std::function<bool(const fs::path& dir)> save;
    std::function<void(const fs::path& dir)> checkAfterwards = [](const fs::path&) {};
};

const std::vector<Writer>& writers() {
    // Built once and kept, so references to the rows stay valid through the whole test.
    static const std::vector<Writer> all = {
        {"settings",
         [](const fs::path& d) {
             ASSERT_TRUE(writeReaderSettings(in(d, "qbreader.ini"), windowAt(1)).ok());
         },
         [](const fs::path& d) {
             return writeReaderSettings(in(d, "qbreader.ini"), windowAt(2)).ok();
         }},
        {"bookmarks",
         [](const fs::path& d) {
             ASSERT_TRUE(SaveBookmarks(in(d, "CustomBookmarks.ini"), "/books/Manual.qbp",
                                       {bookmark("Kept", 1)})
                             .ok());
         },
         [](const fs::path& d) {
             return SaveBookmarks(in(d, "CustomBookmarks.ini"), "/books/Manual.qbp",
                                  {bookmark("Kept", 1), bookmark("Added", 2)})
                 .ok();
         }},
        {"reading positions",
         [](const fs::path& d) {
             ASSERT_TRUE(writeReadingPosition(in(d, "ReadingPositions.ini"), "/books/A.qbp",
                                              {4, 100, 100, {1, 2}})
                             .ok());
         },
         [](const fs::path& d) {
             return writeReadingPosition(in(d, "ReadingPositions.ini"), "/books/B.qbp",
                                         {7, 0, 150, {}})
                 .ok();
         }},
        {"recent books",
         [](const fs::path& d) {
             ASSERT_TRUE(rememberRecentBook(in(d, "qbreader.ini"), "/books/A.qbp").ok());
         },
         [](const fs::path& d) {
             return rememberRecentBook(in(d, "qbreader.ini"), "/books/B.qbp").ok();
         }},
        {"word index cache",
         [](const fs::path& d) { ASSERT_TRUE(storeIndex(d, "w1-old", "older").ok()); },
         [](const fs::path& d) { return storeIndex(d, "w1-new", "newer").ok(); },
         expectIndexWholeOrMissing},
        {"save as exe",
         [](const fs::path& d) {
             const std::pair<const char*, const char*> files[] = {{"reader", "program bytes"},
                                                                  {"Manual.qbp", "book bytes"},
                                                                  {"Manual.exe", "an older copy"}};
             // Each temporary stream closes at the end of its statement, so the bytes are in place
             // before the save reads them.
             for (const auto& [name, bytes] : files) std::ofstream(d / name) << bytes;
         },
         [](const fs::path& d) {
             return writeSelfContainedCopy(in(d, "reader"), in(d, "Manual.qbp"),
                                           in(d, "Manual.exe"))
                 .isEmpty();
         }},
    };
    return all;
}

// An absent file gives nullopt, which equals another nullopt but no content, not even an empty
// one.
std::optional<std::string> fileIn(const Files& files, const std::string& name) {
    const auto at = files.find(name);
    return at == files.end() ? std::nullopt : std::optional(at->second);
}

// Each file is there as it was before the save, or as the save makes it (being there or
// not included), and no other file is there.
void expectOldOrNew(const Files& after, const Files& before, const Files& saved) {
    // Names are gathered from all three sets, so a lost file and a stray one are both checked. A
    // stray file has bytes in after but nullopt in the other two, and fails.
    std::set<std::string> names;
    for (const Files* files : {&after, &before, &saved})
        for (const auto& [name, bytes] : *files) names.insert(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto now = fileIn(after, name);
        // Each file is judged by itself, so a save of several files may pass here with some old
        // and some new. Whether such a mix can be used is left to checkAfterwards.
        EXPECT_TRUE(now == fileIn(before, name) || now == fileIn(saved, name));
    }
}

// Hands out as many new folders as a test asks for and removes them in TearDown, which also runs
// when an ASSERT has ended the test early.
class SaveInterrupted : public ::testing::Test {
protected:
    fs::path freshFolder() {
        std::string name = (fs::temp_directory_path() / "qb_save_interrupted_XXXXXX").string();
        // An ASSERT cannot be used here, because it returns without a value.
        EXPECT_NE(::mkdtemp(name.data()), nullptr);
        folders_.push_back(name);
        return name;
    }
    void TearDown() override {
        setSaveStepHook({});
        for (const auto& folder : folders_) fs::remove_all(folder);
    }
    std::vector<fs::path> folders_;
};

// An undisturbed save first counts the steps and records the files before and after it. Then, for
// each step, the save is repeated in two new folders: in one the step fails with a full disk, in
// the other the process is killed there.
TEST_F(SaveInterrupted, EveryFileIsTheOldOrTheNewOneWhole) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        const fs::path reference = freshFolder();
        writer.prepare(reference);
        const Files before = filesIn(reference);
        int steps = 0;
        // Set after prepare, so the steps that write the older file are not counted.
        setSaveStepHook([&](SaveStep) {
            ++steps;
            return 0;
        });
        ASSERT_TRUE(writer.save(reference));
        setSaveStepHook({});
        const Files saved = filesIn(reference);
        // Were the two equal, the checks for old or new below would prove nothing.
        ASSERT_NE(saved, before);
        writer.checkAfterwards(reference);
        ASSERT_GE(steps, 3) << "a write, the flush and the rename at least";

        for (int point = 1; point <= steps; ++point) {
            SCOPED_TRACE("step " + std::to_string(point) + " of " + std::to_string(steps));
            const fs::path full = freshFolder();
            writer.prepare(full);
            int step = 0;
            // With point 2, the first step gets 0 and goes on, and the second gets ENOSPC.
            setSaveStepHook([&](SaveStep) { return ++step == point ? ENOSPC : 0; });
            EXPECT_FALSE(writer.save(full)) << "a full disk is reported";
            setSaveStepHook({});
            // A reported failure is held to more than a killed process: the new file is not
            // accepted here, just the old state.
            EXPECT_EQ(filesIn(full), before) << "a failed save changes nothing";

            const fs::path killed = freshFolder();
            writer.prepare(killed);
            // The save dies in a child process, so the test itself goes on. The child has its own
            // copy of the hook, and setting it there does not touch the parent's.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int reached = 0;
                setSaveStepHook([&](SaveStep) {
                    // SIGKILL cannot be caught, so no destructor or other cleanup of the save
                    // runs.
                    if (++reached == point) ::raise(SIGKILL);
                    return 0;
                });
                // Returns only if the kill did not happen; the child then exits normally, and the
                // parent's check for the signal fails.
                writer.save(killed);
                ::_exit(0);
            }
            int status = 0;
            // Waits until the child is gone, so its folder no longer changes while it is read.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            // The kill may come after some files have been replaced, so both states are accepted.
            expectOldOrNew(filesIn(killed), before, saved);
            writer.checkAfterwards(killed);
        }
    }
}

}  // namespace
}  // namespace qb
