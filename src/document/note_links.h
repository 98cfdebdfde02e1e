#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace qb {

inline constexpr const char* kLinkPrefixId = "quillbox://id.";
inline constexpr const char* kLinkPrefixGo = "quillbox://go.";

// An internal link taken apart: the target trimmed, every occurrence of `prefix`
// removed (case ignored), split at the first "#".
struct InternalLink {
    QString note;
    QString anchor;
};
InternalLink splitInternalLink(const QString& target, const QString& prefix);

// The note part of a link by id as a number; nullopt when it is not a decimal
// number of zero or more.
std::optional<int32_t> linkNoteId(const QString& notePart);

}  // namespace qb
