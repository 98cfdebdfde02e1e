#pragma once

#include <QString>
#include <functional>

namespace qb {

// Opens an address, a file or a program with the desktop's opener (xdg-open), started
// directly, never through a shell. Answers a result code in the platform's shell
// convention: above 32 for success; 2 the file was not found, 3 its folder was not
// found, 5 access denied, 31 nothing could open it.
int ShellOpen(const QString& target);

// For tests: replaces what ShellOpen starts; the hook answers the result code.
using ShellOpenHook = std::function<int(const QString& target)>;
void setShellOpenHook(ShellOpenHook hook);

// DDE conversations with browsers do not exist here: a browser never answers.
bool OpenUrlViaDde(const QString& service, const QString& url);

}  // namespace qb
