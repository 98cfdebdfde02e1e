#include "platform/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include "core/ascii.h"
#include "platform/runtime_folder.h"

namespace qb {

Q_LOGGING_CATEGORY(lcHandOver, "qb.handover", QtWarningMsg)

namespace {

// A local socket's path must fit the system's address field (108 bytes with its end).
constexpr qsizetype kLongestSocketPath = 100;
// A peer that connects and then says nothing is let go after this.
constexpr int kSilentPeerMs = 2000;
// How long a second start waits between tries while the running reader is not yet serving.
constexpr unsigned long kRetryMs = 10;

QString channelPath(const QString& folder, const QString& mutexName) {
    const QString uid = QString::number(getuid());
    const QString path = folder + '/' + mutexName + '.' + uid;
    if (QFile::encodeName(path).size() <= kLongestSocketPath) return path;
    // A long program name still gets one name of its own that fits.
    const QByteArray digest =
        QCryptographicHash::hash(mutexName.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return folder + "/karu-" + QString::fromLatin1(digest) + '.' + uid;
}

// The lock file is created by this user, never followed through a link, and used only
// when this user owns it.
int openLockFile(const QString& path) {
    const int fd =
        open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool isSameUser(QLocalSocket& socket) {
    const std::optional<uid_t> peer = peerUserId(socket.socketDescriptor());
    if (peer && *peer == getuid()) return true;
    qCWarning(lcHandOver) << "ignored a peer of user" << (peer ? int(*peer) : -1);
    return false;
}

}  // namespace

QString instanceMutexName(const QString& programPath) {
    const std::u16string name = QFileInfo(programPath).fileName().toStdU16String();
    return QString::fromStdU16String(asciiLower(name)) + ".mutex";
}

InstanceGuard::InstanceGuard(const QString& folder, const QString& mutexName, QObject* parent)
    : QObject(parent) {
    if (folder.isEmpty()) {
        qCWarning(lcHandOver) << "no private runtime folder: runs without hand-over";
        return;
    }
    socketPath_ = channelPath(folder, mutexName);
    lockFile_ = openLockFile(socketPath_ + ".lock");
    if (lockFile_ < 0) {
        qCWarning(lcHandOver) << "no lock file of this user: runs without hand-over";
        return;
    }
    if (flock(lockFile_, LOCK_EX | LOCK_NB) == 0)
        role_ = Role::First;
    else if (errno == EWOULDBLOCK)
        role_ = Role::Second;
}

InstanceGuard::~InstanceGuard() {
    if (server_) server_->close();
    if (lockFile_ >= 0) close(lockFile_);
}

bool InstanceGuard::signalRunningReader(const HandOver& handOver,
                                        std::chrono::milliseconds budget) {
    if (role_ != Role::Second) return false;
    const QDeadlineTimer deadline(budget);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(int(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return false;
        QThread::msleep(kRetryMs);
    }
    if (!isSameUser(socket)) return false;
    const QByteArray message = encodeHandOver(handOver);
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    socket.disconnectFromServer();
    return true;
}

bool InstanceGuard::serve() {
    if (role_ != Role::First) return false;
    if (server_) return server_->isListening();
    // Holding the lock, this process is the only one that may serve under this name:
    // a socket file already there was left by a reader that ended without cleaning up.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        qCWarning(lcHandOver) << "cannot serve the hand-over:" << server_->errorString();
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) admit(peer);
    });
    qCInfo(lcHandOver) << "serving" << socketPath_;
    return true;
}

void InstanceGuard::admit(QLocalSocket* peer) {
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!isSameUser(*peer)) {
        peer->abort();
        peer->deleteLater();
        return;
    }
    // A peer is heard once, when its message is whole; one that sends anything else, or
    // more than a message, is let go unheard.
    auto received = std::make_shared<QByteArray>();
    connect(peer, &QLocalSocket::readyRead, this, [this, peer, received] {
        *received += peer->read(kHandOverHeaderSize + kLargestHandOver + 1 - received->size());
        const HandOverFrame frame = handOverFrameOf(*received);
        if (frame == HandOverFrame::Incomplete) return;
        disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
        peer->abort();
        peer->deleteLater();
        const std::optional<HandOver> handOver = decodeHandOver(*received);
        if (!handOver) {
            qCWarning(lcHandOver) << "ignored a message that is not a hand-over";
            return;
        }
        emit handOverArrived(*handOver);
    });
    QTimer::singleShot(kSilentPeerMs, peer, [peer] {
        peer->abort();
        peer->deleteLater();
    });
}

}  // namespace qb
