/*
 * Builds a self-contained book by streaming the program file and then the book file into one
 * SafeSave, followed by a trailer that records where the book starts. The same append copies both
 * inputs, and the offset is the output's size between the two calls, so their order matters.
 * Errors travel as finished sentences, and each early return leaves before commit.
 */
#include "desktop/save_as_exe.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <limits>

#include "book/book_format.h"
#include "core/safe_save.h"

namespace qb {
namespace {

constexpr qint64 kChunk = 1 << 20;

QString notWritten(const QString& target, const Error& error) {
    return QString("The file \"%1\" could not be written: %2.")
        .arg(target, QString::fromStdString(error.detail()));
}

QString notCreated(const QString& target, const SafeSave& out) {
    return QString("The file \"%1\" could not be created: %2.")
        .arg(target, QString::fromStdString(out.failureReason()));
}

// The copy may be run by whoever may run the program.
mode_t modeOf(const QString& programPath) {
    struct stat st {};
    const bool known = ::stat(QFile::encodeName(programPath).constData(), &st) == 0;
    // The owner can read and write the copy even when the program is read-only: 0555 becomes 0755.
    // If stat fails the mode is 0700, so the owner can still run it.
    return (known ? st.st_mode & 0777 : 0700) | S_IRUSR | S_IWUSR;
}

bool append(SafeSave& out, const QString& path, QString& error) {
    // Read-only and shared, as the running program and the open book are in use.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QString("The file \"%1\" could not be read: %2").arg(path, in.errorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // The file was not at its end, so an empty chunk means the read failed; without this
        // return the loop could go round forever.
        if (chunk.isEmpty()) {
            error = QString("The file \"%1\" could not be copied: %2").arg(path, in.errorString());
            return false;
        }
        out.write(std::string_view(chunk.constData(), static_cast<size_t>(chunk.size())));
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
    // Only the last suffix is replaced: "my.book.qbp" gives "my.book.exe".
    return book.absolutePath() + '/' + book.completeBaseName() + ".exe";
}

QString writeSelfContainedCopy(const QString& programPath, const QString& bookPath,
                               const QString& target) {
    SafeSave out(QFile::encodeName(target).toStdString());
    if (out.failed()) return notCreated(target, out);
    QString error;
    if (!append(out, programPath, error)) return error;
    const qint64 offset = out.size();
    // The trailer holds the offset as a signed 32-bit number, so the range is checked before the
    // cast below; 2147483647 is the largest offset that passes.
    if (offset > std::numeric_limits<qint32>::max())
        return QString("The program \"%1\" is too large to carry a book.").arg(programPath);
    if (!append(out, bookPath, error)) return error;
    char trailer[format::kTrailerSize];
    // The offset fills bytes 0 to 3 and the tag bytes 4 to 7, whatever the machine's own byte
    // order; an offset of 0x00012345 is stored as 45 23 01 00.
    qToLittleEndian<qint32>(static_cast<qint32>(offset), trailer);
    qToLittleEndian<qint32>(format::kTrailerTag, trailer + 4);
    out.write(std::string_view(trailer, sizeof trailer));
    out.setMode(modeOf(programPath));
    const auto saved = out.commit();
    return saved ? QString() : notWritten(target, saved.error());
}

}  // namespace qb
