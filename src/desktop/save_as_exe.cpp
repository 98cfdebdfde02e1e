#include "desktop/save_as_exe.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <limits>

#include "book/book_format.h"

namespace qb {
namespace {

constexpr qint64 kChunk = 1 << 20;

bool append(QSaveFile& out, const QString& path, QString& error) {
    // Read-only and shared, as the running program and the open book are in use.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QString("The file \"%1\" could not be read: %2").arg(path, in.errorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            error = QString("The file \"%1\" could not be copied: %2")
                        .arg(path, chunk.isEmpty() ? in.errorString() : out.errorString());
            return false;
        }
    }
    return true;
}

}  // namespace

bool canSaveAsExe(const QString& bookFileName) {
    return !bookFileName.isEmpty() && bookFileName != "untitled.qbp" &&
           QFileInfo(bookFileName).isFile();
}

QString proposedExeName(const QString& bookFileName) {
    const QFileInfo book(bookFileName);
    return book.absolutePath() + '/' + book.completeBaseName() + ".exe";
}

QString writeSelfContainedCopy(const QString& programPath, const QString& bookPath,
                               const QString& target) {
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return QString("The file \"%1\" could not be created: %2").arg(target, out.errorString());
    QString error;
    if (!append(out, programPath, error)) return error;
    const qint64 offset = out.pos();
    if (offset > std::numeric_limits<qint32>::max())
        return QString("The program \"%1\" is too large to carry a book.").arg(programPath);
    if (!append(out, bookPath, error)) return error;
    char trailer[format::kTrailerSize];
    qToLittleEndian<qint32>(static_cast<qint32>(offset), trailer);
    qToLittleEndian<qint32>(format::kTrailerTag, trailer + 4);
    if (out.write(trailer, sizeof trailer) != sizeof trailer || !out.commit())
        return QString("The file \"%1\" could not be written: %2").arg(target, out.errorString());
    QFile::setPermissions(target,
                          QFile::permissions(programPath) | QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

}  // namespace qb
