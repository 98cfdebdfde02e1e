#pragma once

#include <QString>

namespace qb {

// Makes files ending in `extension` (".qbp") open with `programPath`, for this user:
// writes the MIME type "application/x-" + `typeName` with `description` under
// $XDG_DATA_HOME/mime/packages and a desktop entry that opens such files with the program
// under $XDG_DATA_HOME/applications, each file replaced atomically. With `notify` the
// desktop's MIME and application caches are rebuilt in the background when the tools
// for it are installed. False when a file could not be written (nothing half-written is
// left) or the path cannot stand in a desktop entry; the caller goes on either way.
bool RegisterFileType(const QString& extension, const QString& typeName, const QString& description,
                      const QString& programPath, bool notify);

// The book file association of a start: ".qbp" ("Quillbox Publication") opens with
// `programPath`, unless the program runs under the reader's own name. True when it was
// registered. `notify` as for RegisterFileType.
bool registerBookFileType(const QString& programPath, bool notify);

// The desktop entry's Exec value that starts `programPath` with one file: the path
// quoted and escaped as desktop entries require. Empty when the path holds a character
// no desktop entry can carry (a line break or another control character).
QString desktopExecLine(const QString& programPath);

}  // namespace qb
