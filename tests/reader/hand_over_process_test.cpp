// The single-instance hand-over between real reader processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "book_file_fixture.h"
#include "platform/instance_guard.h"
#include "qt_test_app.h"

namespace qb {
namespace {

// Far above what a start takes even on a busy machine: only a hang reaches it.
constexpr int kHangMs = 20000;

// A reader (or a second start) and what it says about the hand-over on its error output.
class ReaderProcess {
public:
    explicit ReaderProcess(const QProcessEnvironment& env) { process_.setProcessEnvironment(env); }
    ~ReaderProcess() {
        process_.kill();
        process_.waitForFinished();
    }

    void start(const QString& program, const QStringList& arguments,
               const QString& workingFolder = {}) {
        process_.setWorkingDirectory(workingFolder);
        process_.start(program, arguments);
        ASSERT_TRUE(process_.waitForStarted(kHangMs)) << process_.errorString().toStdString();
    }

    // Waits for a line of its output holding `text`; the output read so far stays kept.
    bool waitForLine(const QString& text) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kHangMs) {
            output_ += QString::fromUtf8(process_.readAllStandardError());
            if (output_.contains(text)) return true;
            if (process_.state() == QProcess::NotRunning) return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }

    // Ends by itself: answers the exit code, or -1 when it had to be stopped.
    int waitForEnd() {
        if (!process_.waitForFinished(kHangMs)) return -1;
        output_ += QString::fromUtf8(process_.readAllStandardError());
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    bool running() const { return process_.state() == QProcess::Running; }
    void kill() {
        process_.kill();
        process_.waitForFinished();
    }
    QStringList handOverLines() const {
        QStringList lines;
        for (const QString& line : output_.split('\n'))
            for (const char* kind : {"id:", "link:", "search:", "open:"})
                if (line.startsWith(kind)) lines << line;
        return lines;
    }
    const QString& output() const { return output_; }

private:
    QProcess process_;
    QString output_;
};

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root_.path()).mkpath("run"));
        chmod(QFile::encodeName(path("run")).constData(), 0700);
        QDir(root_.path()).mkpath("bin");
        reader_ = copyReader("qbreader");
        test::BookFixture book;
        book.allowEverything();
        book.page(nullptr, u"Intro");
        book.page(nullptr, u"Other");
        book.page(nullptr, u"An RTF page");
        bookFile_ = book.write();
        QFile::copy(bookFile_, path("book.qbp"));
        bookFile_ = path("book.qbp");
        test::BookFixture other;
        other.page(nullptr, u"Elsewhere");
        QFile::copy(other.write(), path("other.qbp"));
    }

    QString path(const QString& name) const { return root_.filePath(name); }

    QString copyReader(const QString& name) const {
        const QString copy = path("bin/" + name);
        EXPECT_TRUE(QFile::copy(QBREADER_PATH, copy));
        QFile::setPermissions(copy, QFile::permissions(QBREADER_PATH));
        return copy;
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("QT_LOGGING_RULES", "qb.handover.info=true");
        env.insert("QT_MESSAGE_PATTERN", "%{message}");
        return env;
    }

    std::unique_ptr<ReaderProcess> startReader(const QString& program, const QStringList& args) {
        auto reader = std::make_unique<ReaderProcess>(environment());
        reader->start(program, args);
        return reader;
    }

    // A second start: answers its exit code once it has ended by itself.
    int secondStart(const QString& program, const QStringList& args,
                    const QString& workingFolder = {}) {
        ReaderProcess second(environment());
        second.start(program, args, workingFolder);
        return second.waitForEnd();
    }

    QTemporaryDir root_;
    QString reader_;
    QString bookFile_;
};

TEST_F(HandOverTest, ASecondStartHandsOverAndEndsWhileACopyUnderAnotherNameRunsBesideIt) {
    auto running = startReader(reader_, {bookFile_, "-nosplash"});
    ASSERT_TRUE(running->waitForLine("serving")) << running->output().toStdString();

    // Each second start does what a first start with its arguments does, the running
    // reader's own first arguments (-nosplash) playing no part.
    const struct {
        QStringList arguments;
        const char* shown;
    } starts[] = {
        {{"-goto", "An RTF page"}, "at: An RTF page"},
        {{"-id", "2"}, "at: Other"},
        {{"-search", "hot picture", "-nosplash"}, "search: hot picture"},
        {{"other.qbp", "-goto", "Elsewhere"}, "at: Elsewhere"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.shown);
        // From the folder the book is in: a relative book name is the second start's.
        EXPECT_EQ(secondStart(reader_, start.arguments, root_.path()), 0);
        EXPECT_TRUE(running->waitForLine(start.shown)) << running->output().toStdString();
    }
    EXPECT_EQ(running->handOverLines(),
              QStringList({"link: An RTF page", "id: 2", "search: hot picture",
                           "open: " + path("other.qbp"), "link: Elsewhere"}));
    // The reader under its own name never claims the book files.
    EXPECT_FALSE(QFile::exists(path("data/applications/karu-ebook-qbp.desktop")));

    auto copy = startReader(copyReader("Manual"), {"-nosplash"});
    ASSERT_TRUE(copy->waitForLine("serving")) << copy->output().toStdString();
    EXPECT_TRUE(running->running());
    QFile entry(path("data/applications/karu-ebook-qbp.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("/bin/Manual\" %f"));
}

TEST_F(HandOverTest, HostileValuesAreDataAndTheRunningReaderGoesOn) {
    auto running = startReader(reader_, {bookFile_, "-nosplash"});
    ASSERT_TRUE(running->waitForLine("serving")) << running->output().toStdString();

    // 100,000 bytes with quotes, line breaks, shell syntax and bytes that are no UTF-8,
    // handed over as the command line of a real start.
    QByteArray value("\xff\xfe\"a b\"`x`$(touch " + QFile::encodeName(path("ran")) + ")\n-id 1 ");
    value += "\"-search\" x\r\n'y' \xc3(";
    while (value.size() < 100000) value += "ab\"c\n\xc3(";
    value.truncate(100000);
    QFile valueFile(path("value"));
    ASSERT_TRUE(valueFile.open(QIODevice::WriteOnly));
    valueFile.write(value);
    valueFile.close();
    ReaderProcess second(environment());
    second.start("/bin/sh", {"-c", "exec \"$0\" -goto \"$(cat \"$1\")\"", reader_, path("value")});
    EXPECT_EQ(second.waitForEnd(), 0) << second.output().toStdString();

    EXPECT_EQ(secondStart(reader_, {"-goto", "Other"}), 0);
    EXPECT_TRUE(running->waitForLine("link: Other")) << running->output().toStdString();
    EXPECT_TRUE(running->running());
    EXPECT_FALSE(QFile::exists(path("ran")));
    for (const QString& line : running->handOverLines()) EXPECT_TRUE(line.startsWith("link: "));
}

TEST_F(HandOverTest, ASecondStartEndsWhenTheRunningOneNeverAnswers) {
    // Holds the guard as a running reader would, with a socket that accepts and then
    // never reads nor answers; then with no socket at all.
    InstanceGuard running(path("run"), "qbreader.mutex");
    ASSERT_EQ(running.role(), InstanceGuard::Role::First);
    auto silent = std::make_unique<QLocalServer>();
    ASSERT_TRUE(silent->listen(running.socketPath()));
    EXPECT_EQ(secondStart(reader_, {"-goto", "Intro"}), 0);
    silent.reset();
    EXPECT_EQ(secondStart(reader_, {"-goto", "Intro"}), 0);
}

TEST_F(HandOverTest, AKilledReaderDoesNotBlockTheNextStart) {
    auto killed = startReader(reader_, {bookFile_, "-nosplash"});
    ASSERT_TRUE(killed->waitForLine("serving"));
    killed->kill();

    auto next = startReader(reader_, {bookFile_, "-nosplash"});
    ASSERT_TRUE(next->waitForLine("serving")) << next->output().toStdString();
    EXPECT_EQ(secondStart(reader_, {"-goto", "Intro"}), 0);
    EXPECT_TRUE(next->waitForLine("link: Intro"));
}

TEST_F(HandOverTest, ASocketOfAnotherUserGetsNoSignal) {
    if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run the reader as a second user";
    constexpr uid_t kNobody = 65534;
    // The reader runs as the other user in a private folder of its own; the socket in it
    // belongs to this (root) process, which also holds the lock a running reader holds.
    for (const char* name : {"", "bin", "bin/qbreader", "book.qbp"})
        chmod(QFile::encodeName(path(name)).constData(), name[0] ? 0755 : 0711);
    QDir(root_.path()).mkpath("theirs/run");
    QDir(root_.path()).mkpath("theirs/config");
    for (const char* name : {"theirs", "theirs/run", "theirs/config"}) {
        ASSERT_EQ(chown(QFile::encodeName(path(name)).constData(), kNobody, kNobody), 0);
        chmod(QFile::encodeName(path(name)).constData(), 0700);
    }
    const QString socketPath = path("theirs/run/qbreader.mutex." + QString::number(kNobody));
    const int lock = open(QFile::encodeName(socketPath + ".lock").constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(fchown(lock, kNobody, kNobody), 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    QLocalServer foreign;
    // Open to everyone, so that only the check of its owner keeps the reader from it.
    foreign.setSocketOptions(QLocalServer::WorldAccessOption);
    ASSERT_TRUE(foreign.listen(socketPath));

    QProcessEnvironment env = environment();
    env.insert("XDG_RUNTIME_DIR", path("theirs/run"));
    env.insert("XDG_CONFIG_HOME", path("theirs/config"));
    env.insert("HOME", path("theirs"));
    ReaderProcess second(env);
    second.start("setpriv",
                 {"--reuid=65534", "--regid=65534", "--clear-groups", reader_, "-goto", "Intro"});
    EXPECT_EQ(second.waitForEnd(), 0) << second.output().toStdString();
    EXPECT_TRUE(second.output().contains("ignored a peer of user 0"))
        << second.output().toStdString();
    // Whatever reached the socket said nothing.
    QCoreApplication::processEvents();
    while (QLocalSocket* peer = foreign.nextPendingConnection()) {
        peer->waitForReadyRead(200);
        EXPECT_EQ(peer->bytesAvailable(), 0);
        delete peer;
    }
    close(lock);
}

}  // namespace
}  // namespace qb
