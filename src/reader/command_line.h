#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

// What the running reader does with the word a second start handed over: a word that
// holds "-search" searches for what remains without it, any other word (an empty one
// too) is followed as the name of a note.
DeferredCommand handOverCommandOf(const QString& word);

// The book file the command line names. The first argument is the book when it is not
// a switch; when it is one, the book is among the arguments that are neither switches
// nor a switch's value ("-id", "-goto" and "-search" take one): the first of them that
// `exists`, else the first of them, so that the person can be told it is missing. Empty
// when no argument names a file.
QString bookArgumentOf(const QStringList& arguments,
                       const std::function<bool(const QString& path)>& exists);

}  // namespace qb
