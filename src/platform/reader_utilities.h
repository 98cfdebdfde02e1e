#pragma once

#include <QString>
#include <cstdint>

namespace qb {

// "1023 bytes", "1.5 kb", "1.0 MB", "2.0 GB"; empty for a negative count.
QString FormatByteSize(int64_t bytes);

// True when an "@" stands after the first character and the last "." comes after it.
bool LooksLikeEmailAddress(const QString& text);

// The running program's file name without folder and extension.
QString GetExeBaseName();
// The running program's full path.
QString exePath();

// True when the program runs under the reader's own name (kReaderFileName, letters A-Z
// compared without case). A copy under another name is a self-contained book: it gets
// no reader splash and registers the file association.
bool runsAsReader();
// True when `fileName` (without folder) is the reader's own name, compared as above.
bool isReaderFileName(const QString& fileName);

// True for the system's administrator (the superuser here).
bool IsUserAdmin();

}  // namespace qb
