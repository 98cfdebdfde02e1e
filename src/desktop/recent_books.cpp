/*
 * Stores the recent books as numbered values in one section of the settings file. Reading walks
 * the slots upward and stops at the first missing key; remembering reads the old list, edits it in
 * memory and rewrites the slots.
 */
#include "desktop/recent_books.h"

#include <QFileInfo>

#include "platform/karu_registry.h"

namespace qb {
namespace {

constexpr const char* kSection = "RecentBooks";

QString keyOf(int i) {
    return QString("Book%1").arg(i + 1);
}

}  // namespace

QStringList readRecentBooks(const QString& iniPath) {
    QStringList books;
    if (iniPath.isEmpty()) return books;
    TkaruRegistry r(iniPath);
    if (!r.OpenKey(kSection, false)) return books;
    for (int i = 0; i < kMaxRecentBooks && r.ValueExists(keyOf(i)); ++i) {
        const QString path = r.ReadString(keyOf(i));
        // Rewriting leaves unused slots present but empty, so an empty value is skipped. A
        // repeated path keeps its first, most recent place.
        if (!path.isEmpty() && !books.contains(path)) books << path;
    }
    return books;
}

Result<int64_t> rememberRecentBook(const QString& iniPath, const QString& path) {
    if (path.isEmpty()) return int64_t{0};
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList books = readRecentBooks(iniPath);
    books.removeAll(absolute);
    // Ten stored books and a new one make eleven here; the loop below writes ten, so the oldest
    // drops out.
    books.prepend(absolute);
    TkaruRegistry r(iniPath);
    r.OpenKey(kSection, true);
    // Every slot is written, the unused ones empty, so that a shorter list leaves no
    // stale entry behind.
    for (int i = 0; i < kMaxRecentBooks; ++i) r.WriteString(keyOf(i), books.value(i));
    return r.UpdateFile();
}

}  // namespace qb
