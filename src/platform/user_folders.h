#pragma once

#include <QString>

#include "core/result.h"

namespace qb {

// The user's application-data folder (the XDG data folder), ending with "/"; empty
// when it cannot be told.
QString GetShellAppDataFolder();

// The application-data folder + `subFolder` + "/"; with `create` missing folders are
// made (see makePrivateFolder()). Empty when the folder does not exist afterwards.
QString GetAppDataFolder(const QString& subFolder, bool create);

// The application-data folder + `subFolder` + "/", made when missing. Error(Io) whose
// detail is the reason when it cannot be told or made.
Result<QString> makeAppDataFolder(const QString& subFolder);

// Makes `folder` and the folders above it that are missing, readable by the user alone
// (mode 0700); folders that are there already are left as they are. Error(Io) whose
// detail is the reason when one cannot be made.
Result<bool> makePrivateFolder(const QString& folder);

// The user's cache folder (the XDG cache folder) + `subFolder` + "/", not created here;
// empty when it cannot be told. What lies there can be made again when it is lost.
QString GetCacheFolder(const QString& subFolder);

// The sub-folder the reader keeps its settings and bookmarks in.
inline constexpr const char* kReaderDataFolder = "Karu eBooks";

}  // namespace qb
