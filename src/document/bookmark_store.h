#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "book/book_properties.h"
#include "core/result.h"

namespace qb {

// Rows a saved list counts at most, and entries a load reads at most.
inline constexpr int kMaxStoredBookmarks = 1024;

// The user's own bookmarks of every book: "CustomBookmarks.ini" in `folder` (the
// reader's data folder), one section per book file. Empty when `folder` is.
QString bookmarksFilePath(const QString& folder);

// Appends to `rows` the custom bookmarks stored for the book file `bookFilePath` (its
// file-name part names the section). Reads never write: a damaged file stays as it is,
// and whatever entries can still be read are returned. Entries without a name are
// skipped, missing numbers read as 0, and at most 1024 entries are read. Nothing
// happens when `iniPath` or the book's file name is empty or the folder is missing.
void LoadBookmarks(const QString& iniPath, const QString& bookFilePath,
                   std::vector<TBookmarkRecord>& rows);

// Stores the custom rows of `rows` (Origin 1), numbered from 1 in list order, under the
// book's section; "Bookmarks.Count" is the number of all rows, at most 1024. Entries of
// higher numbers from an earlier save and the sections of other books stay. The file is
// replaced only by a whole new one; the answer is TkaruRegistry::UpdateFile()'s (0 when
// the book has no file name). The folder must exist.
//
// `removedOwn` are the book's own bookmarks the user deleted: kept under
// "Bookmarks.RemovedCount" with "Bookmarks.RemovedNoteId.N" and "Bookmarks.RemovedName.N",
// so that they stay deleted when the book opens again.
Result<int64_t> SaveBookmarks(const QString& iniPath, const QString& bookFilePath,
                              const std::vector<TBookmarkRecord>& rows,
                              const std::vector<TBookmarkRecord>& removedOwn = {});

// The book's own bookmarks the user deleted, as SaveBookmarks keeps them (Origin 0,
// the note and the name).
std::vector<TBookmarkRecord> LoadRemovedBookmarks(const QString& iniPath,
                                                  const QString& bookFilePath);

// Takes out of `rows` the book's own bookmarks that `removedOwn` names (the same note
// and name).
void dropRemovedBookmarks(std::vector<TBookmarkRecord>& rows,
                          const std::vector<TBookmarkRecord>& removedOwn);

}  // namespace qb
