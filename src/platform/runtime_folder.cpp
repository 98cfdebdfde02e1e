/*
 * Finds a folder that only this user can enter and identifies the user behind a local socket.
 * Candidate folders, inherited or just made, must pass isPrivateFolder before they are returned.
 */
#include "platform/runtime_folder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

namespace qb {

bool isPrivateFolder(const QString& path) {
    struct stat st {};
    // lstat looks at a link itself instead of its target, so a link to a folder fails the S_ISDIR
    // test. Mode 0750 fails too, as 0750 & 077 leaves 050.
    if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

QString privateRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime)) return runtime;
    const QString own = QDir::tempPath() + "/karu-ebook-reader-" + QString::number(getuid());
    // mkdir fails when the name is taken; whatever holds it is then judged as it is.
    mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

std::optional<uid_t> peerUserId(qintptr socketDescriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0 || getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET,
                                           SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

}  // namespace qb
