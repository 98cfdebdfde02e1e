/*
 * Checks that one reader per program name runs for a user and that later starts hand their
 * arguments to it. A lock file in a private folder decides who is first; the first then serves a
 * local socket, and a second start connects to it, sends one message and ends. Most tests keep
 * both sides in one process, where the first hears a message only while the signal spy runs the
 * event loop. Two tests fork a child under another user id to check that neither side deals with a
 * stranger's process.
 */
#include "platform/instance_guard.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>

#include "qt_test_app.h"

namespace qb {
namespace {

using namespace std::chrono_literals;

// The number customarily given to the user "nobody"; what matters here is that it differs from
// root.
constexpr uid_t kNobody = 65534;

// Far above the budgets below: only a hang reaches it.
constexpr qint64 kHangMs = 3000;

const HandOver kHandOver{"/home/reader", "token-1", {"-goto", "An RTF page", "-nosplash"}};

HandOver arrivedHandOver(const QSignalSpy& arrived, qsizetype i) {
    // The outer index picks the emission, the inner one the signal's only argument used here.
    return arrived.at(i).at(0).value<HandOver>();
}

class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Leaves the folder open to its owner alone, whatever the umask is.
        chmod(QFile::encodeName(dir_.path()).constData(), 0700);
    }
    QString folder() const { return dir_.path(); }

    QTemporaryDir dir_;
};

sockaddr_un unixAddress(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array keeps the final zero of the cleared structure, so the
    // path stays terminated. A longer path would be cut off.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    return address;
}

// A socket file nobody listens on, as a reader that was killed leaves it.
void leaveStaleSocket(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = unixAddress(QFile::encodeName(path));
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

TEST(InstanceMutexName, IsTheFileNameWithOnlyAsciiLettersLowered) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/usr/bin/qbreader", "qbreader.mutex"},
        {"/home/ann/Books/Manual", "manual.mutex"},
        {"/tmp/QBReader", "qbreader.mutex"},
        {"/tmp/Ärger Buch.bin", "Ärger buch.bin.mutex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(instanceMutexName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
    }
}

TEST_F(InstanceGuardTest, TheFirstOfANameHoldsTheGuardUntilItEnds) {
    // Held by pointer so that it can end before the others. All guards here share a process, so
    // the lock has to tell guards apart and not merely processes.
    auto first = std::make_unique<InstanceGuard>(folder(), "manual.mutex");
    InstanceGuard second(folder(), "manual.mutex");
    InstanceGuard otherName(folder(), "qbreader.mutex");
    EXPECT_EQ(first->role(), InstanceGuard::Role::First);
    EXPECT_EQ(second.role(), InstanceGuard::Role::Second);
    EXPECT_EQ(otherName.role(), InstanceGuard::Role::First);
    EXPECT_TRUE(second.socketPath().endsWith("manual.mutex." + QString::number(getuid())));

    first.reset();
    // The guard that came second is still alive at this point, yet it holds no claim to the name.
    EXPECT_EQ(InstanceGuard(folder(), "manual.mutex").role(), InstanceGuard::Role::First);
}

TEST_F(InstanceGuardTest, WithoutAPrivateFolderOrAnOwnLockFileTheReaderRunsUnguarded) {
    EXPECT_EQ(InstanceGuard(QString(), "manual.mutex").role(), InstanceGuard::Role::Unguarded);
    // A lock file that is a link another program planted is not followed.
    const QString lock = folder() + "/manual.mutex." + QString::number(getuid()) + ".lock";
    // The link's target does not exist. Opening the lock file through the link with permission to
    // create would make that target, which the last check rules out.
    ASSERT_TRUE(QFile::link(folder() + "/elsewhere", lock));
    InstanceGuard guard(folder(), "manual.mutex");
    EXPECT_EQ(guard.role(), InstanceGuard::Role::Unguarded);
    EXPECT_FALSE(guard.serve());
    EXPECT_FALSE(QFile::exists(folder() + "/elsewhere"));
}

TEST_F(InstanceGuardTest, ALongProgramNameGetsASocketPathThatFits) {
    // The name is longer than both a file name (255 bytes) and a socket address (108 bytes on
    // Linux) allow. Both guards must shorten it to the same path, or the message would not arrive.
    const QString name = QString(300, 'x') + ".mutex";
    InstanceGuard first(folder(), name);
    InstanceGuard second(folder(), name);
    EXPECT_LE(QFile::encodeName(first.socketPath()).size(), 100);
    ASSERT_TRUE(first.serve());
    QSignalSpy arrived(&first, &InstanceGuard::handOverArrived);
    EXPECT_TRUE(second.signalRunningReader(kHandOver, 1s));
    // The spy's wait counts only signals emitted while it runs, so the message must still be
    // unheard when signalRunningReader returns.
    EXPECT_TRUE(arrived.wait(kHangMs));
}

TEST_F(InstanceGuardTest, ASecondStartSignalsTheRunningReaderOncePerStart) {
    InstanceGuard first(folder(), "manual.mutex");
    ASSERT_TRUE(first.serve());
    QSignalSpy arrived(&first, &InstanceGuard::handOverArrived);
    for (int start = 0; start < 2; ++start) {
        InstanceGuard second(folder(), "manual.mutex");
        EXPECT_TRUE(second.signalRunningReader(kHandOver, 1s));
    }
    // Both signals may come within one wait, so the count is tested first. Three seconds without a
    // new signal end the loop.
    while (arrived.size() < 2 && arrived.wait(kHangMs)) {
    }
    ASSERT_EQ(arrived.size(), 2);
    EXPECT_EQ(arrivedHandOver(arrived, 0), kHandOver);
    EXPECT_EQ(arrivedHandOver(arrived, 1), kHandOver);
}

// Peers that send what is not a whole hand-over of ours are let go unheard; the hand-over
// that follows them is heard, alone and whole.
TEST_F(InstanceGuardTest, OnlyAWholeHandOverIsHeard) {
    InstanceGuard first(folder(), "manual.mutex");
    ASSERT_TRUE(first.serve());
    QSignalSpy arrived(&first, &InstanceGuard::handOverArrived);
    const QByteArray whole = encodeHandOver(kHandOver);
    // The cases break the frame in different ways: no bytes, a wrong tag, a missing last byte, one
    // byte too many. In the last one 0x01400000 is 20971520, exactly 20 MB, announced with a
    // single byte following.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"one byte, as older readers signalled", QByteArray("!")},
        {"junk", QByteArray("GET / HTTP/1.0\r\n\r\n")},
        {"a message cut short", whole.left(whole.size() - 1)},
        {"a message and more", whole + "x"},
        {"20 MB", QByteArray(20 * 1024 * 1024, 'K')},
        {"a header claiming 20 MB", QByteArray("KHO1\x01\x40\x00\x00", 8) + "x"},
    };
    for (const auto& c : cases) {
        QLocalSocket peer;
        peer.connectToServer(first.socketPath());
        ASSERT_TRUE(peer.waitForConnected(int(kHangMs))) << c.what;
        peer.write(c.bytes);
        peer.waitForBytesWritten(int(kHangMs));
        peer.disconnectFromServer();
    }
    EXPECT_TRUE(InstanceGuard(folder(), "manual.mutex").signalRunningReader(kHandOver, 1s));
    ASSERT_TRUE(arrived.wait(kHangMs));
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrivedHandOver(arrived, 0), kHandOver);
}

TEST_F(InstanceGuardTest, ASocketLeftByAKilledReaderIsReplaced) {
    // Has to be the path the guard itself would choose, made of folder, mutex name and user id.
    leaveStaleSocket(folder() + "/manual.mutex." + QString::number(getuid()));
    InstanceGuard first(folder(), "manual.mutex");
    // The leftover socket file does not count; the role depends on the lock, which nobody holds.
    ASSERT_EQ(first.role(), InstanceGuard::Role::First);
    ASSERT_TRUE(first.serve());
    QSignalSpy arrived(&first, &InstanceGuard::handOverArrived);
    EXPECT_TRUE(InstanceGuard(folder(), "manual.mutex").signalRunningReader(kHandOver, 1s));
    EXPECT_TRUE(arrived.wait(kHangMs));
}

TEST_F(InstanceGuardTest, ASecondStartEndsWhetherTheRunningReaderServesListensOrIsSilent) {
    InstanceGuard running(folder(), "manual.mutex");  // holds the guard, serves nothing yet
    const struct {
        const char* what;
        bool listening;
        // True means that the message was handed to the socket, not that anyone has read it: the
        // silent server never does.
        bool delivered;
    } cases[] = {
        {"nobody listens", false, false},
        {"accepts and never reads nor answers", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so its socket is gone before the next one starts.
        QLocalServer silent;
        if (c.listening) {
            ASSERT_TRUE(silent.listen(running.socketPath()));
        }
        InstanceGuard second(folder(), "manual.mutex");
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(second.signalRunningReader(kHandOver, 150ms), c.delivered);
        EXPECT_LT(clock.elapsed(), kHangMs);
    }
}

// A child that takes another user's id, then runs `body`; answers its exit status.
template <typename Body>
int runAsNobody(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        // Groups go first, because after setuid the process no longer has the right to change
        // them. Status 90 marks a failed switch and stays apart from the small numbers a body
        // returns.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(90);
        // Ends the child without running the exit handlers and destructors it copied from the test
        // process.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 99 stands for a child that was ended by a signal and so has no exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(InstanceGuardTest, APeerOfAnotherUserIsNotHeard) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as a second user";
    InstanceGuard first(folder(), "manual.mutex");
    ASSERT_TRUE(first.serve());
    QSignalSpy arrived(&first, &InstanceGuard::handOverArrived);
    // Opened up only so that the other user can reach the socket at all.
    chmod(QFile::encodeName(folder()).constData(), 0711);
    // Connecting to a socket needs write permission on its file, just as reaching it needs the
    // execute bit on the folder.
    chmod(QFile::encodeName(first.socketPath()).constData(), 0777);
    const QByteArray path = QFile::encodeName(first.socketPath());
    const int status = runAsNobody([&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = unixAddress(path);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 1;
        const QByteArray message = encodeHandOver(kHandOver);
        return write(fd, message.constData(), size_t(message.size())) == message.size() ? 0 : 2;
    });
    // Shows that the other user did connect and write a whole, valid message. Without this, its
    // silence could just mean that it never got through.
    ASSERT_EQ(status, 0);
    chmod(QFile::encodeName(folder()).constData(), 0700);
    // The other user's peer came first, so it has been dealt with once this one is heard.
    EXPECT_TRUE(InstanceGuard(folder(), "manual.mutex").signalRunningReader(kHandOver, 1s));
    EXPECT_TRUE(arrived.wait(kHangMs));
    EXPECT_EQ(arrived.size(), 1);
}

TEST_F(InstanceGuardTest, ASocketOfAnotherUserIsNotSignalled) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to listen as a second user";
    InstanceGuard running(folder(), "manual.mutex");  // the lock is held; the socket is theirs
    const QByteArray path = QFile::encodeName(running.socketPath());
    // The child writes a byte into this pipe once it listens, so the second start cannot come too
    // early and find nobody there.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Bound while still root, inside the private folder; listening after the switch
        // makes every connection see the other user at this end.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = unixAddress(path);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) _exit(1);
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        if (listen(fd, 4) != 0) _exit(3);
        if (write(ready[1], "r", 1) != 1) _exit(4);
        pollfd waiting{fd, POLLIN, 0};
        // A child that sees no connection within two seconds leaves with 5. Status 0 therefore
        // requires that the second start did connect and found out the owner from the connection.
        if (poll(&waiting, 1, 2000) != 1) _exit(5);
        const int peer = accept(fd, nullptr, nullptr);
        pollfd reading{peer, POLLIN, 0};
        char byte = 0;
        // The second start closes without a word: end of stream, no byte.
        if (poll(&reading, 1, 2000) == 1 && read(peer, &byte, 1) == 1) _exit(6);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    InstanceGuard second(folder(), "manual.mutex");
    // Refused although the other side accepts, and the child's status below confirms that no byte
    // of the message reached it.
    EXPECT_FALSE(second.signalRunningReader(kHandOver, 1s));
    int status = 0;
    // Cannot wait for long, as both polls in the child give up after two seconds.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace qb
