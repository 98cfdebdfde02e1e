/*
 * Checks which folders count as private to the current user, which one privateRuntimeFolder picks,
 * and whose process sits at the other end of a socket. The folders are made with exact modes
 * inside a temporary folder, and the environment is pointed at them.
 */
#include "platform/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qb {
namespace {

// Sets a variable for the length of a scope. Only the pointer to the name is kept, so the name
// must outlive the object, as a string literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() { qputenv(name_, old_); }

private:
    const char* name_;
    QByteArray old_;
};

QString makeFolder(const QTemporaryDir& dir, const char* name, mode_t mode) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(QDir().mkpath(path));
    // The mode is set in a second step because the umask would take bits away from a folder as it
    // is made.
    chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

TEST(RuntimeFolder, OnlyARealFolderOfThisUserClosedToOthersIsPrivate) {
    QTemporaryDir dir;
    const QString closed = makeFolder(dir, "closed", 0700);
    const QString file = dir.filePath("file");
    QFile(file).open(QIODevice::WriteOnly);
    QFile::link(closed, dir.filePath("link"));
    const struct {
        QString path;
        bool isPrivate;
    } cases[] = {
        {closed, true},
        {makeFolder(dir, "group-readable", 0750), false},
        {makeFolder(dir, "open", 0777), false},
        {dir.filePath("link"), false},  // a link another user may have pointed anywhere
        {file, false},
        {dir.filePath("missing"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(isPrivateFolder(c.path), c.isPrivate);
    }
}

TEST(RuntimeFolder, AFolderOfAnotherUserIsNotPrivate) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    QTemporaryDir dir;
    const QString theirs = makeFolder(dir, "theirs", 0700);
    // The folder keeps mode 0700, so only its owner can make the check fail.
    ASSERT_EQ(chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    EXPECT_FALSE(isPrivateFolder(theirs));
}

TEST(RuntimeFolder, FallsBackToAClosedFolderOfItsOwnAndRefusesOneThatIsOpen) {
    QTemporaryDir dir;
    // Mode 0755 lets others read the folder, so it is passed over although XDG_RUNTIME_DIR names
    // it.
    const QString open = makeFolder(dir, "runtime", 0755);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(open));
    const ScopedEnv temp("TMPDIR", QFile::encodeName(dir.path()));
    const QString own = dir.filePath("karu-ebook-reader-" + QString::number(getuid()));

    EXPECT_EQ(privateRuntimeFolder(), own);
    EXPECT_TRUE(isPrivateFolder(own));

    chmod(QFile::encodeName(own).constData(), 0777);
    // With both folders open to others there is no third choice, and the result is an empty path.
    EXPECT_EQ(privateRuntimeFolder(), QString());

    chmod(QFile::encodeName(open).constData(), 0700);
    EXPECT_EQ(privateRuntimeFolder(), open);
}

TEST(RuntimeFolder, PeerUserIdIsTheConnectingProcesssOwn) {
    int ends[2];
    // This process makes both ends, so the peer's user is its own.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_EQ(peerUserId(ends[0]), std::optional<uid_t>(getuid()));
    close(ends[0]);
    close(ends[1]);
    EXPECT_EQ(peerUserId(-1), std::nullopt);
}

}  // namespace
}  // namespace qb
