#pragma once

#include <sys/types.h>

#include <QString>
#include <QtGlobal>
#include <optional>

namespace qb {

// True when `path` is a real folder (not a link) owned by this user that neither group
// nor others may use.
bool isPrivateFolder(const QString& path);

// A folder only this user may enter, for the reader's locks and sockets: the user's
// runtime folder ($XDG_RUNTIME_DIR) when it is private, else "karu-ebook-reader-<uid>"
// in the temporary folder, made with mode 0700 when missing and used only when it is
// private too. Empty when neither is: another user may have put it there.
QString privateRuntimeFolder();

// The user id of the process at the other end of a connected local socket, as the
// system recorded it when the connection was made; nothing when it cannot be told.
std::optional<uid_t> peerUserId(qintptr socketDescriptor);

}  // namespace qb
