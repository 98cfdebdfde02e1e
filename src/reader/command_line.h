#pragma once

#include <QString>
#include <QStringList>

namespace qb {

// The reader's arguments, without the program name; compared exactly.
bool HasSwitch(const QStringList& arguments, const QString& option);

// What the deferred start does: the first "-id", "-goto" or "-search" followed by a
// non-empty argument, and only that one.
struct DeferredCommand {
    enum Kind { None, Id, Goto, Search } kind = None;
    QString value;
};
DeferredCommand deferredCommandOf(const QStringList& arguments);

}  // namespace qb
