/*
 * Small helpers that format sizes, check the shape of an address and tell how and as whom the
 * program runs.
 */
#include "platform/reader_utilities.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "core/ascii.h"
#include "core/reader_file_name.h"

namespace qb {

QString FormatByteSize(int64_t n) {
    if (n < 0) return {};
    if (n < 1024) return QString::number(n) + " bytes";
    // The floating-point divisor keeps the fraction: 1536 / 1024.0 gives "1.5 kb".
    if (n < 1048576) return QString::asprintf("%.1f kb", n / 1024.0);
    if (n < 1073741824) return QString::asprintf("%.1f MB", n / 1048576.0);
    return QString::asprintf("%.1f GB", n / 1073741824.0);
}

bool LooksLikeEmailAddress(const QString& text) {
    // Positions count from 1 as in the original; "greater than 1" is index >= 1 here.
    const qsizetype at = text.indexOf('@');
    return at >= 1 && text.lastIndexOf('.') > at;
}

QString exePath() {
    // Qt knows the path only while an application object exists; before that, the system's link to
    // the running program is followed.
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo("/proc/self/exe").symLinkTarget();
}

QString GetExeBaseName() {
    return QFileInfo(exePath()).completeBaseName();
}

bool runsAsReader() {
    return isReaderFileName(QFileInfo(exePath()).fileName());
}

bool isReaderFileName(const QString& fileName) {
    return qb::asciiLower(fileName.toStdU16String()) ==
           QString(qb::kReaderFileName).toStdU16String();
}

bool IsUserAdmin() {
    // The effective user id counts, since that is what the system checks permissions against.
    return geteuid() == 0;
}

}  // namespace qb
