#include "platform/last_params.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/command_line_strings.h"
#include "platform/karu_registry.h"

namespace qb {
namespace {

constexpr const char* kValueName = "LastParams";

}  // namespace

QString userRegistryFile(bool create) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return {};
    const QString folder = config + "/Karu";
    if (create) QDir().mkpath(folder);
    return folder + "/registry.ini";
}

QString lastParamsValue(const QStringList& arguments) {
    QString value;
    for (const QString& argument : arguments) value += argument + ' ';
    return value;
}

void writeLastParams(const QString& registryFile, const QStringList& arguments) {
    TkaruRegistry registry(registryFile);
    if (registry.OpenKey(kReaderRegistryKey, true))
        registry.WriteString(kValueName, lastParamsValue(arguments));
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
