/*
 * Checks file targets first, then passes the target to the test hook or xdg-open. Targets with a
 * scheme skip the file check.
 */
#include "platform/url_launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace qb {
namespace {

ShellOpenHook& hook() {
    static ShellOpenHook h;
    return h;
}

constexpr int kOpened = 33;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;

bool hasScheme(const QString& target) {
    const QUrl url(target);
    // A one-letter scheme is taken for a drive letter, so "c:/book" is checked as a file.
    return url.isValid() && url.scheme().size() > 1;
}

int checkFile(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists()) return info.absoluteDir().exists() ? kFileNotFound : kPathNotFound;
    if (!info.isReadable()) return kAccessDenied;
    return kOpened;
}

}  // namespace

void setShellOpenHook(ShellOpenHook h) {
    hook() = std::move(h);
}

int ShellOpen(const QString& target) {
    if (!hasScheme(target)) {
        const int found = checkFile(target);
        if (found != kOpened) return found;
    }
    if (hook()) return hook()(target);
    // Success means only that xdg-open was started; what it does with the target is not awaited.
    return QProcess::startDetached("xdg-open", {target}) ? kOpened : kNoAssociation;
}

bool OpenUrlViaDde(const QString& /*service*/, const QString& /*url*/) {
    return false;
}

}  // namespace qb
