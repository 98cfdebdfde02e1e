/*
 * Sorts a link target into one of three verdicts without starting anything. The target is parsed
 * as a URL first: paths and file URLs go on to be judged from the file on disk, while other
 * schemes are judged by the scheme alone. For a file, the attribute tests come first, then its
 * first two bytes, and the MIME lookup last.
 */
#include "display/launch_policy.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <array>

namespace qb {
namespace {

constexpr std::array<const char*, 8> kLaunchableSchemes{
    "http", "https", "ftp", "mailto", "news", "telnet", "gopher", "wais",
};

// Types the desktop's opener would run rather than show.
constexpr std::array<const char*, 14> kProgramTypes{
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/x-java-archive",
    "application/vnd.appimage",
    "application/x-perl",
    "text/x-python",
    "application/x-executable-script",
    "application/vnd.flatpak.ref",
};

bool startsAsScript(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
}

bool isProgram(const QFileInfo& info) {
    // Folders usually carry the execute bit on Unix, so they must leave before isExecutable() or
    // they would count as programs.
    if (info.isDir()) return false;
    if (info.isExecutable() || info.suffix().compare("desktop", Qt::CaseInsensitive) == 0)
        return true;
    if (startsAsScript(info.filePath())) return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // inherits() also matches parent types, so a type derived from a listed one is caught as well.
    for (const char* program : kProgramTypes)
        if (type.inherits(program)) return true;
    return false;
}

LaunchVerdict localVerdict(const QString& path) {
    const QFileInfo info(path);
    // A missing file starts nothing: the opener's "not found" explains it.
    if (!info.exists()) return LaunchVerdict::Open;
    return isProgram(info) ? LaunchVerdict::Refuse : LaunchVerdict::AskFirst;
}

}  // namespace

LaunchVerdict launchVerdictOf(const QString& target) {
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    // One letter before the colon is a drive letter of a path written for Windows.
    if (!url.isValid() || scheme.size() <= 1) return localVerdict(target);
    if (scheme == "file") return localVerdict(url.toLocalFile());
    for (const char* allowed : kLaunchableSchemes)
        if (scheme == allowed) return LaunchVerdict::Open;
    return LaunchVerdict::Refuse;
}

}  // namespace qb
