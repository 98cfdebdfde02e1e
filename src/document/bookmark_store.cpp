#include "document/bookmark_store.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "core/code_page.h"
#include "document/custom_bookmark.h"
#include "platform/karu_registry.h"

namespace qb {
namespace {

const QString kCountKey = "Bookmarks.Count";

QString numbered(const char* key, int n) {
    return QString("Bookmarks.%1.%2").arg(key).arg(n);
}

QString sectionOf(const QString& bookFilePath) {
    return QFileInfo(bookFilePath).fileName();
}

}  // namespace

QString bookmarksFilePath(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + "CustomBookmarks.ini";
}

void LoadBookmarks(const QString& iniPath, const QString& bookFilePath,
                   std::vector<TBookmarkRecord>& rows) {
    const QString section = sectionOf(bookFilePath);
    if (iniPath.isEmpty() || section.isEmpty()) return;
    TkaruRegistry ini(iniPath);
    if (!ini.OpenKey(section, false)) return;
    const int count = std::min(ini.ReadInteger(kCountKey), kMaxStoredBookmarks);
    for (int n = 1; n <= count; ++n) {
        if (!ini.ValueExists(numbered("Name", n))) continue;
        TBookmarkRecord b;
        b.Used = 0;
        b.Origin = 1;
        b.Name = bookmarkName(ini.ReadString(numbered("Name", n)).toStdU16String());
        b.NoteId = ini.ReadInteger(numbered("NoteId", n));
        b.LastTopRow = ini.ReadInteger(numbered("LastTopRow", n));
        rows.push_back(std::move(b));
    }
}

Result<int64_t> SaveBookmarks(const QString& iniPath, const QString& bookFilePath,
                              const std::vector<TBookmarkRecord>& rows) {
    const QString section = sectionOf(bookFilePath);
    if (section.isEmpty()) return int64_t{0};
    TkaruRegistry ini(iniPath);
    ini.OpenKey(section, true);
    const int count =
        static_cast<int>(std::min(rows.size(), static_cast<size_t>(kMaxStoredBookmarks)));
    ini.WriteInteger(kCountKey, count);
    int n = 0;
    for (const TBookmarkRecord& b : rows) {
        if (b.Origin != 1) continue;
        ++n;
        ini.WriteString(numbered("Name", n), QString::fromStdU16String(decodeAnsi(b.Name)));
        ini.WriteInteger(numbered("NoteId", n), b.NoteId);
        ini.WriteInteger(numbered("LastTopRow", n), b.LastTopRow);
    }
    // The count takes in the book's own rows, so a load reads numbers past the user's
    // own: an entry left there from an earlier, longer list would come back as a
    // bookmark the user deleted. Entries past the count are never read and stay.
    for (int stale = n + 1; stale <= count; ++stale)
        for (const char* key : {"Name", "NoteId", "LastTopRow"})
            ini.DeleteValue(numbered(key, stale));
    return ini.UpdateFile();
}

}  // namespace qb
