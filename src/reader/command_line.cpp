/*
 * Reads the argument list by exact, case-sensitive comparison, once for a command to run later and
 * once for the book's path; the two passes are independent of each other.
 */
#include "reader/command_line.h"

namespace qb {
namespace {

bool isSwitch(const QString& argument) {
    return argument.startsWith('-');
}

bool takesValue(const QString& argument) {
    return argument == "-id" || argument == "-goto" || argument == "-search";
}

}  // namespace

bool HasSwitch(const QStringList& arguments, const QString& option) {
    return arguments.contains(option, Qt::CaseSensitive);
}

DeferredCommand deferredCommandOf(const QStringList& arguments) {
    // An option in last place has no value and is passed over.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& value = arguments[i + 1];
        // Only emptiness rules a value out: in "-id -goto x" the value of "-id" is "-goto".
        if (value.isEmpty()) continue;
        if (arguments[i] == "-id") return {DeferredCommand::Id, value};
        if (arguments[i] == "-goto") return {DeferredCommand::Goto, value};
        if (arguments[i] == "-search") return {DeferredCommand::Search, value};
    }
    return {};
}

DeferredCommand handOverCommandOf(const QString& word) {
    if (!word.contains("-search")) return {DeferredCommand::Goto, word};
    // Every "-search" is taken out and blanks stay: "-search tax" leaves " tax".
    return {DeferredCommand::Search, QString(word).remove("-search")};
}

QString bookArgumentOf(const QStringList& arguments,
                       const std::function<bool(const QString&)>& exists) {
    if (arguments.isEmpty()) return {};
    if (!isSwitch(arguments.front())) return arguments.front();
    QStringList named;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Steps over the value too, so "-goto Intro a.book" names only a.book.
        if (takesValue(arguments[i]))
            ++i;
        else if (!isSwitch(arguments[i]) && !arguments[i].isEmpty())
            named << arguments[i];
    }
    for (const QString& path : named)
        if (exists(path)) return path;
    // Gives an empty string when nothing was named.
    return named.value(0);
}

}  // namespace qb
