// Saves that replace a file only when all of it reached the disk, and the folders and
// modes they leave.
#include "core/safe_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace qb {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just like an empty file, so an empty result
// does not tell the two apart.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps the nine permission bits, so the result compares with octal numbers such as 0600. A failed
// stat is reported and returns 0, because st starts zeroed.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Entries are not filtered, so a stray file or subfolder left by a save shows up as an extra name.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each test works in its own new folder. The step hook outlives a test and may hold references to
// its locals, so TearDown clears it before the folder goes.
class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "qb_safe_save_XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so dir_ can take the name
        // only after this call.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        setSaveStepHook({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(SafeSaveTest, ANewFileTakesThePlaceOfTheOldOnlyOnCommitAndOnlyTheUserMayReadIt) {
    const fs::path file = dir_ / "settings.ini";
    std::ofstream(file) << "old";
    // The old file is readable by everyone, so the 0600 found after the commit cannot have been
    // taken over from it.
    fs::permissions(file, fs::perms(0644));
    const mode_t umaskBefore = ::umask(0);  // a lax umask must not open the new file to others
    {
        SafeSave save(file.string());
        save.write("new ");
        save.write(std::string(100000, 'x'));
        EXPECT_EQ(bytesOf(file), "old") << "nothing shows before the commit";
        // While the save is open, its unfinished bytes have no name in this folder.
        EXPECT_EQ(namesIn(dir_), std::set<std::string>{"settings.ini"});
        // commit returns the number of bytes saved: 4 for "new " plus 100000.
        EXPECT_EQ(save.commit().value(), 100004);
    }
    ::umask(umaskBefore);
    EXPECT_EQ(bytesOf(file), "new " + std::string(100000, 'x'));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(namesIn(dir_), std::set<std::string>{"settings.ini"});

    // A rename onto the link itself would turn it into a plain file; the link has to stay and the
    // file it points to has to get the bytes.
    fs::create_symlink(file, dir_ / "link.ini");
    SafeSave throughLink((dir_ / "link.ini").string());
    throughLink.write("through the link");
    ASSERT_TRUE(throughLink.commit().ok());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
    EXPECT_EQ(bytesOf(file), "through the link");

    SafeSave program((dir_ / "Manual.exe").string());
    program.write("MZ");
    program.setMode(0755);
    ASSERT_TRUE(program.commit().ok());
    EXPECT_EQ(modeOf(dir_ / "Manual.exe"), 0755u);
}

TEST_F(SafeSaveTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothingBehind) {
    const fs::path file = dir_ / "bookmarks.ini";
    std::ofstream(file) << "old";
    // Three writes, the flush and the rename: every one of them fails in turn.
    for (int failAt = 1; failAt <= 5; ++failAt) {
        SCOPED_TRACE(failAt);
        int step = 0;
        // The number the hook returns makes that step fail with this errno, and 0 lets it go on.
        // Counting starts at 1, to match failAt.
        setSaveStepHook([&](SaveStep) { return ++step == failAt ? ENOSPC : 0; });
        Result<int64_t> saved = int64_t{0};
        {
            // The inner block destroys the SafeSave before the folder is listed, so its cleanup is
            // covered by the checks below.
            SafeSave save(file.string());
            for (const char* part : {"one ", "two ", "three"}) save.write(part);
            saved = save.commit();
        }
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().code(), ErrorCode::Io);
        EXPECT_EQ(saved.error().detail(), "the disk is full");
        // With failAt 2 the second write fails; the third write and the commit then reach no
        // further step, so the count stays 2.
        EXPECT_EQ(step, failAt) << "no step runs after the first failure";
        EXPECT_EQ(bytesOf(file), "old");
        EXPECT_EQ(namesIn(dir_), std::set<std::string>{"bookmarks.ini"});
    }
}

// The failure is known from construction on, without an exception. Later writes are accepted,
// commit reports the error, and the missing folder is not created.
TEST_F(SafeSaveTest, AFolderThatCannotBeWrittenInIsAFailureToo) {
    SafeSave save((dir_ / "missing" / "settings.ini").string());
    EXPECT_TRUE(save.failed());
    EXPECT_EQ(save.failureReason(), "no such file or directory");
    save.write("text");
    EXPECT_FALSE(save.commit().ok());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST(SaveFailureReason, SaysWhatAPersonCanActOn) {
    const struct {
        int errorNumber;
        const char* reason;
    } cases[] = {
        {ENOSPC, "the disk is full"},       {EDQUOT, "the disk is full"},
        {EACCES, "permission denied"},      {EPERM, "permission denied"},
        {EROFS, "the folder is read-only"}, {ENOENT, "no such file or directory"},
        {ENOTDIR, "not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorNumber);
        EXPECT_EQ(saveFailureReason(c.errorNumber), c.reason);
    }
}

TEST_F(SafeSaveTest, MadeFoldersAreTheUsersAloneAndFoldersThatWereThereKeepTheirMode) {
    fs::create_directory(dir_ / "config");
    fs::permissions(dir_ / "config", fs::perms(0755));
    const fs::path made = dir_ / "config" / "Karu" / "word-index";
    EXPECT_TRUE(makePrivateFolders(made.string()).value());
    EXPECT_EQ(modeOf(dir_ / "config"), 0755u);
    EXPECT_EQ(modeOf(dir_ / "config" / "Karu"), 0700u);
    EXPECT_EQ(modeOf(made), 0700u);
    // The value tells whether a folder was made: true above, false now that all exist. The
    // trailing slash must not count as one more folder.
    EXPECT_FALSE(makePrivateFolders(made.string() + "/").value()) << "nothing left to make";

    std::ofstream(dir_ / "plain") << "a file";
    const auto blocked = makePrivateFolders((dir_ / "plain" / "sub").string());
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().detail(), "not a directory");
}

}  // namespace
}  // namespace qb
