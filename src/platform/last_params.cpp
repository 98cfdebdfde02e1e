/*
 * Keeps the arguments of a start as one registry string and picks from it the word to act on. The
 * arguments are joined without quotes, so "reader" and "my book" are stored as "reader my book "
 * and handOverWord gives "my".
 */
#include "platform/last_params.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "platform/command_line_strings.h"
#include "platform/karu_registry.h"
#include "platform/user_folders.h"

namespace qb {
namespace {

constexpr const char* kValueName = "LastParams";

}  // namespace

QString userRegistryFile() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + "/Karu/registry.ini";
}

QString lastParamsValue(const QStringList& arguments) {
    QString value;
    for (const QString& argument : arguments) value += argument + ' ';
    return value;
}

Result<int64_t> writeLastParams(const QString& registryFile, const QStringList& arguments) {
    // The folder must exist before the registry is built: TkaruRegistry looks for it once, in its
    // constructor, and stays without a file if it is missing. Reading makes no folder.
    auto folder = makePrivateFolder(QFileInfo(registryFile).absolutePath());
    if (!folder) return folder.error();
    TkaruRegistry registry(registryFile);
    registry.OpenKey(kReaderRegistryKey, true);
    registry.WriteString(kValueName, lastParamsValue(arguments));
    return registry.UpdateFile();
}

QString readLastParams(const QString& registryFile) {
    TkaruRegistry registry(registryFile);
    if (!registry.OpenKey(kReaderRegistryKey, false)) return {};
    return registry.ReadString(kValueName);
}

QString handOverWord(const QString& lastParams) {
    return QString::fromStdString(GetParamFromString(lastParams.toStdString(), 1));
}

}  // namespace qb
