#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "document/note_links.h"

namespace qb {

// Link kinds: 1 http, 2 https, 3 ftp, 4 file or path, 5 gopher, 8 mail, 9 news,
// 10 telnet, 11 wais, 12 "www.", 13 "ftp.", 100 note by id, 101 note by name, 0 none.
inline constexpr int kLinkNone = 0;
inline constexpr int kLinkFile = 4;
inline constexpr int kLinkMail = 8;
inline constexpr int kLinkNoteById = 100;
inline constexpr int kLinkNoteByName = 101;

int ClassifyLink(const QString& target);
bool IsWebAddress(const QString& address);

// The hint shown over a link whose target (or, for a link by id, the resolved
// "name (anchor)") is `shown`: tooltip before "|", long hint after it.
QString linkHintText(const QString& existingHint, const QString& shown);

// The sentence for a failed file launch with the shell's result code; empty for
// codes without an explanation.
QString shellErrorExplanation(int code);

// Asks the person a yes-or-no question; true for yes.
using LaunchConfirmation = std::function<bool(const QString& question)>;

// Opens an external target: web addresses (with "http://" added when no scheme),
// e-mail addresses (with "mailto:"), else a local document once `confirm` agrees (no
// `confirm`: never). What `launchVerdictOf` refuses is not started. Answers the message
// to show when the target was refused or could not be opened; nothing otherwise.
std::optional<QString> LaunchUrl(const QString& address, const LaunchConfirmation& confirm);

}  // namespace qb
