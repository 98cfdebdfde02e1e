#pragma once

#include <QString>

namespace qb {

// The user's application-data folder (the XDG data folder), ending with "/"; empty
// when it cannot be told.
QString GetShellAppDataFolder();

// The application-data folder + `subFolder` + "/"; with `create` missing folders are
// made. Empty when the folder does not exist afterwards.
QString GetAppDataFolder(const QString& subFolder, bool create);

// The sub-folder the reader keeps its settings and bookmarks in.
inline constexpr const char* kReaderDataFolder = "Karu eBooks";

}  // namespace qb
