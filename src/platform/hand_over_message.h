#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qb {

// What a second start hands to the running reader: its arguments as it got them, one by
// one (so that "-goto" "An RTF page" keeps its blanks), the folder a relative book name
// is relative to, and the desktop's activation token, so that the running window may
// come to the front.
struct HandOver {
    QString workingFolder;
    QString activationToken;
    QStringList arguments;

    bool operator==(const HandOver&) const = default;
};

// A message is the tag "KHO1", the payload's size (4 bytes, big-endian) and the payload:
// each text as UTF-8 ended by a zero byte (folder, token, then the arguments).
inline constexpr qsizetype kHandOverHeaderSize = 8;
// Far above any command line a person types; a peer that claims more is not heard.
inline constexpr qsizetype kLargestHandOver = 64 * 1024;
inline constexpr qsizetype kMostHandOverArguments = 256;

QByteArray encodeHandOver(const HandOver& handOver);

// Of the bytes a peer sent so far: whether they are a whole message (and more is not
// read), the start of one, or no message of ours.
enum class HandOverFrame { Incomplete, Complete, Invalid };
HandOverFrame handOverFrameOf(const QByteArray& received);

// A whole message (`handOverFrameOf` says Complete) as the hand-over it carries; nothing
// when it is malformed: texts that are not UTF-8, too many arguments, a last text with
// no end, or a size other than the one announced.
std::optional<HandOver> decodeHandOver(const QByteArray& message);

}  // namespace qb
