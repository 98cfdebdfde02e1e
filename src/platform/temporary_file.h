#pragma once

#include <QString>
#include <QTemporaryFile>
#include <cstdint>
#include <memory>
#include <span>

namespace qb {

// Writes `bytes` to a new file in the system's temporary folder whose name ends in
// `suffix`. The name cannot be guessed beforehand, only the user may read or write the
// file, and the file is removed when the returned object is freed. Null when the file
// cannot be created or written in full (nothing is left behind then).
std::unique_ptr<QTemporaryFile> writeTemporaryFile(std::span<const uint8_t> bytes,
                                                   const QString& suffix);

}  // namespace qb
