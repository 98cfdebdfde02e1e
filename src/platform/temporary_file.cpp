#include "platform/temporary_file.h"

#include <QDir>

namespace qb {

std::unique_ptr<QTemporaryFile> writeTemporaryFile(std::span<const uint8_t> bytes,
                                                   const QString& suffix) {
    // QTemporaryFile opens with O_EXCL and mode 0600 under a random name.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/XXXXXXXX" + suffix);
    if (!file->open()) return nullptr;
    const auto size = static_cast<qint64>(bytes.size());
    if (file->write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file->flush())
        return nullptr;
    file->close();
    return file;
}

}  // namespace qb
