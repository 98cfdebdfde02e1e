/*
 * Splits an internal link into its note and anchor, and reads a note part as a number.
 */
#include "document/note_links.h"

namespace qb {

InternalLink splitInternalLink(const QString& target, const QString& prefix) {
    QString s = target.trimmed();
    s.remove(prefix, Qt::CaseInsensitive);
    // Once the prefix is gone, "12#top" gives "12" and "top"; a second "#" would stay in the
    // anchor.
    const qsizetype hash = s.indexOf('#');
    if (hash < 0) return {s, {}};
    return {s.left(hash), s.mid(hash + 1)};
}

std::optional<int32_t> linkNoteId(const QString& notePart) {
    bool ok = false;
    const int value = notePart.toInt(&ok, 10);
    if (!ok || value < 0) return std::nullopt;
    return value;
}

}  // namespace qb
