/*
 * Builds the user's data and cache paths, ending in "/", and makes private folders on request.
 * GetAppDataFolder and makeAppDataFolder share one base; the first answers an empty text on
 * failure, the second keeps the reason.
 */
#include "platform/user_folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>

#include "core/safe_save.h"

namespace qb {

QString GetShellAppDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty()) return {};
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

QString GetAppDataFolder(const QString& subFolder, bool create) {
    if (create) return makeAppDataFolder(subFolder).value_or({});
    const QString base = GetShellAppDataFolder();
    const QString path = base + subFolder + '/';
    // The base is tested too, because without it the path would be relative and could match a
    // folder in the working directory.
    return !base.isEmpty() && QDir(path).exists() ? path : QString();
}

Result<QString> makeAppDataFolder(const QString& subFolder) {
    const QString base = GetShellAppDataFolder();
    if (base.isEmpty()) return Error(ErrorCode::Io, -1, saveFailureReason(ENOENT));
    const QString path = base + subFolder + '/';
    auto made = makePrivateFolder(path);
    if (!made) return made.error();
    return path;
}

Result<bool> makePrivateFolder(const QString& folder) {
    return makePrivateFolders(QFile::encodeName(folder).toStdString());
}

// Only names the path: the folder is neither made nor checked here.
QString GetCacheFolder(const QString& subFolder) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + '/' + subFolder + '/';
}

}  // namespace qb
