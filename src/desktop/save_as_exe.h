#pragma once

#include <QString>

namespace qb {

// True when "Save as an EXE..." has a book file to work with: the name is set, is not
// the reader's placeholder "untitled.qbp" and names an existing file.
bool canSaveAsExe(const QString& bookFileName);

// The file the save dialog proposes: the book file's folder and name with ".exe".
QString proposedExeName(const QString& bookFileName);

// Writes `target` as a self-contained book: the whole program file, the whole book file,
// then the trailer (the offset the book begins at, 32-bit little-endian, and the trailer
// tag). A program that already carries a book passes it on; the new trailer at the very
// end points at the new book. The copy may be run as the program may. The target is
// replaced only once all of it is written. Answers what went wrong, in a sentence
// naming the file; empty on success.
QString writeSelfContainedCopy(const QString& programPath, const QString& bookPath,
                               const QString& target);

}  // namespace qb
