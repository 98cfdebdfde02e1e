#pragma once

#include <QString>

namespace qb {

// The user's application-data folder (the XDG data folder), ending with "/"; empty
// when it cannot be told.
QString GetShellAppDataFolder();

// The application-data folder + `subFolder` + "/"; with `create` missing folders are
// made. Empty when the folder does not exist afterwards.
QString GetAppDataFolder(const QString& subFolder, bool create);

// The user's cache folder (the XDG cache folder) + `subFolder` + "/", not created here;
// empty when it cannot be told. What lies there can be made again when it is lost.
QString GetCacheFolder(const QString& subFolder);

// The sub-folder the reader keeps its settings and bookmarks in.
inline constexpr const char* kReaderDataFolder = "Karu eBooks";

}  // namespace qb
