#pragma once

#include <QTreeView>

#include "reader/bookmark_list_model.h"

namespace qb {

class ReaderDocument;

// The bookmark list (`vstBookmarks`): one "Name" column of top-level rows, single
// full-row selection, grid lines, names edited in place. A click, Enter or a
// double-click on a row chooses its bookmark.
class BookmarksView : public QTreeView {
    Q_OBJECT
public:
    // Shows `document`'s bookmarks; a bookmark it adds becomes the selected, focused row
    // in the middle of the list.
    explicit BookmarksView(ReaderDocument& document, QWidget* parent = nullptr);

    BookmarkListModel* bookmarkModel() const { return model_; }

    std::vector<int> selectedRows() const;
    // Opens the in-place editor on the focused row's name, when the list is visible and
    // has one; false otherwise.
    bool editFocused();
    // The focused row's bookmark, or null.
    const TBookmarkRecord* focusedBookmark() const;

signals:
    void bookmarkChosen(int row);

private:
    void selectAdded(int row);

    BookmarkListModel* model_;
};

}  // namespace qb
