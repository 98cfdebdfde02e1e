#include "reader/command_line.h"

namespace qb {

bool HasSwitch(const QStringList& arguments, const QString& option) {
    return arguments.contains(option, Qt::CaseSensitive);
}

DeferredCommand deferredCommandOf(const QStringList& arguments) {
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& value = arguments[i + 1];
        if (value.isEmpty()) continue;
        if (arguments[i] == "-id") return {DeferredCommand::Id, value};
        if (arguments[i] == "-goto") return {DeferredCommand::Goto, value};
        if (arguments[i] == "-search") return {DeferredCommand::Search, value};
    }
    return {};
}

}  // namespace qb
