#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/result.h"

namespace qb {

// The file that holds the registry values the reader writes for this user, in the
// user's config folder. Empty when there is none.
QString userRegistryFile();

// The key the reader's own registry values live under.
inline constexpr char kReaderRegistryKey[] = "Software\\Karu\\eBook Reader\\";

// The hand-over value of a start: every argument followed by one blank, so that
// arguments that held blanks lose their grouping.
QString lastParamsValue(const QStringList& arguments);

// "LastParams" under the reader's key of `registryFile`. Reading a missing file or
// value gives an empty text. Writing makes the file's folder when it is missing (see
// makePrivateFolder()); a file that cannot be written is left as it was, and the
// answer is TkaruRegistry::UpdateFile()'s.
Result<int64_t> writeLastParams(const QString& registryFile, const QStringList& arguments);
QString readLastParams(const QString& registryFile);

// The word of a hand-over value the running reader acts on: the second blank-separated
// word (double quotes group words), decoded as UTF-8 as the value was stored.
QString handOverWord(const QString& lastParams);

}  // namespace qb
