#include "platform/user_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace qb {

QString GetShellAppDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty()) return {};
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

QString GetAppDataFolder(const QString& subFolder, bool create) {
    const QString base = GetShellAppDataFolder();
    if (base.isEmpty()) return {};
    const QString path = base + subFolder + '/';
    if (!QDir(path).exists() && create) QDir().mkpath(path);
    return QDir(path).exists() ? path : QString();
}

QString GetCacheFolder(const QString& subFolder) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + '/' + subFolder + '/';
}

}  // namespace qb
