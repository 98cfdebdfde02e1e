/*
 * Keeps the user's bookmarks in an ini file, one section per book, and beside them a list of the
 * book's own bookmarks that the user deleted. Loading appends the stored rows with Origin 1;
 * saving writes just the rows of that origin and numbers them from 1 without gaps. The deleted
 * list has no effect by itself: dropRemovedBookmarks has to be run over the book's rows with it.
 */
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
const QString kRemovedCountKey = "Bookmarks.RemovedCount";

QString numbered(const char* key, int n) {
    return QString("Bookmarks.%1.%2").arg(key).arg(n);
}

// The folder is left out, so a book that is moved keeps its bookmarks, and two books with the same
// file name share one section.
QString sectionOf(const QString& bookFilePath) {
    return QFileInfo(bookFilePath).fileName();
}

}  // namespace

QString bookmarksFilePath(const QString& folder) {
    // No separator is added, so `folder` has to end with one.
    return folder.isEmpty() ? QString() : folder + "CustomBookmarks.ini";
}

void LoadBookmarks(const QString& iniPath, const QString& bookFilePath,
                   std::vector<TBookmarkRecord>& rows) {
    const QString section = sectionOf(bookFilePath);
    if (iniPath.isEmpty() || section.isEmpty()) return;
    TkaruRegistry ini(iniPath);
    if (!ini.OpenKey(section, false)) return;
    // Numbers start at 1, so a count of zero or less reads nothing.
    const int count = std::min(ini.ReadInteger(kCountKey), kMaxStoredBookmarks);
    for (int n = 1; n <= count; ++n) {
        // A missing number is passed over instead of ending the loop, because the stored count can
        // be higher than the number of entries written.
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

std::vector<TBookmarkRecord> LoadRemovedBookmarks(const QString& iniPath,
                                                  const QString& bookFilePath) {
    std::vector<TBookmarkRecord> removed;
    const QString section = sectionOf(bookFilePath);
    if (iniPath.isEmpty() || section.isEmpty()) return removed;
    TkaruRegistry ini(iniPath);
    if (!ini.OpenKey(section, false)) return removed;
    const int count = std::min(ini.ReadInteger(kRemovedCountKey), kMaxStoredBookmarks);
    for (int n = 1; n <= count; ++n) {
        if (!ini.ValueExists(numbered("RemovedName", n))) continue;
        TBookmarkRecord b;
        // The name gets the same encoding and cut as a new bookmark's, since dropRemovedBookmarks
        // compares names exactly.
        b.Name = bookmarkName(ini.ReadString(numbered("RemovedName", n)).toStdU16String());
        b.NoteId = ini.ReadInteger(numbered("RemovedNoteId", n));
        removed.push_back(std::move(b));
    }
    return removed;
}

void dropRemovedBookmarks(std::vector<TBookmarkRecord>& rows,
                          const std::vector<TBookmarkRecord>& removedOwn) {
    std::erase_if(rows, [&](const TBookmarkRecord& row) {
        // Rows the user made are kept even when their note and name match a deleted one.
        return row.Origin == 0 &&
               std::any_of(removedOwn.begin(), removedOwn.end(), [&](const TBookmarkRecord& r) {
                   return r.NoteId == row.NoteId && r.Name == row.Name;
               });
    });
}

Result<int64_t> SaveBookmarks(const QString& iniPath, const QString& bookFilePath,
                              const std::vector<TBookmarkRecord>& rows,
                              const std::vector<TBookmarkRecord>& removedOwn) {
    const QString section = sectionOf(bookFilePath);
    if (section.isEmpty()) return int64_t{0};
    TkaruRegistry ini(iniPath);
    ini.OpenKey(section, true);
    // Rows of both origins are counted. With 5 rows of the book and 2 of the user the count is 7:
    // numbers 1 and 2 are written, and 3 to 7 are cleared below.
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
    const int removed =
        static_cast<int>(std::min(removedOwn.size(), static_cast<size_t>(kMaxStoredBookmarks)));
    // An empty list is written only over an existing count, which then becomes 0 and hides the old
    // entries. A book that never had a deleted bookmark gets no such key.
    if (removed > 0 || ini.ValueExists(kRemovedCountKey))
        ini.WriteInteger(kRemovedCountKey, removed);
    for (int r = 1; r <= removed; ++r) {
        const TBookmarkRecord& b = removedOwn[static_cast<size_t>(r - 1)];
        ini.WriteString(numbered("RemovedName", r),
                        QString::fromStdU16String(decodeAnsi(b.Name)));
        ini.WriteInteger(numbered("RemovedNoteId", r), b.NoteId);
    }
    return ini.UpdateFile();
}

}  // namespace qb
