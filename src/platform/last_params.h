#pragma once

#include <QString>
#include <QStringList>

namespace qb {

// The file that holds the registry values the reader writes for this user, in the
// user's config folder; with `create` its folder is made. Empty when there is none.
QString userRegistryFile(bool create);

// The key the reader's own registry values live under.
inline constexpr char kReaderRegistryKey[] = "Software\\Karu\\eBook Reader\\";

// The hand-over value of a start: every argument followed by one blank, so that
// arguments that held blanks lose their grouping.
QString lastParamsValue(const QStringList& arguments);

// "LastParams" under the reader's key of `registryFile`. Reading a missing file or
// value gives an empty text; a file that cannot be written is left as it was.
void writeLastParams(const QString& registryFile, const QStringList& arguments);
QString readLastParams(const QString& registryFile);

// The word of a hand-over value the running reader acts on: the second blank-separated
// word (double quotes group words), decoded as UTF-8 as the value was stored.
QString handOverWord(const QString& lastParams);

}  // namespace qb
