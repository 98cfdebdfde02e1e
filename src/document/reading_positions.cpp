/*
 * Keeps the place where each book was left, one INI section per book file, and reads it back.
 * Writing and reading share the section name and the same four keys, so a key renamed on one side
 * must be renamed on the other. The note id decides whether a place exists at all.
 */
#include "document/reading_positions.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/karu_registry.h"

namespace qb {
namespace {

// Links are not resolved, so a book opened through a symbolic link gets a section of its own.
QString sectionOf(const QString& bookFile) {
    return QFileInfo(bookFile).absoluteFilePath();
}

// Parts that are not whole numbers are dropped without failing the rest: "12, x,,7" gives 12 and
// 7.
std::vector<int32_t> idsOf(const QString& text) {
    std::vector<int32_t> ids;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok) ids.push_back(id);
    }
    return ids;
}

QString textOf(const std::vector<int32_t>& ids) {
    QStringList parts;
    for (int32_t id : ids) parts << QString::number(id);
    return parts.join(',');
}

}  // namespace

QString readingPositionsFilePath(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + "ReadingPositions.ini";
}

std::optional<ReadingPosition> readReadingPosition(const QString& iniPath,
                                                   const QString& bookFile) {
    if (iniPath.isEmpty()) return std::nullopt;
    TkaruRegistry r(iniPath);
    if (!r.OpenKey(sectionOf(bookFile), false) || !r.ValueExists("Note")) return std::nullopt;
    ReadingPosition p;
    p.noteId = r.ReadInteger("Note");
    p.scroll = r.ReadInteger("Scroll");
    // Without the key the zoom stays at the struct's 100 percent.
    if (r.ValueExists("Zoom")) p.zoom = r.ReadInteger("Zoom");
    p.expanded = idsOf(r.ReadString("Expanded"));
    return p;
}

Result<int64_t> writeReadingPosition(const QString& iniPath, const QString& bookFile,
                                     const ReadingPosition& position) {
    TkaruRegistry r(iniPath);
    r.OpenKey(sectionOf(bookFile), true);
    r.WriteInteger("Note", position.noteId);
    r.WriteInteger("Scroll", position.scroll);
    r.WriteInteger("Zoom", position.zoom);
    r.WriteString("Expanded", textOf(position.expanded));
    return r.UpdateFile();
}

}  // namespace qb
