#pragma once

#include <QTreeView>

#include "reader/bookmark_list_model.h"

namespace qb {

class ReaderDocument;

// The bookmark list (`vstBookmarks`): one "Name" column of top-level rows, single
// full-row selection that is not drawn, grid lines, names edited in place.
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
    // vstBookmarksDblClick: a row was double-clicked.
    void bookmarkDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void selectAdded(int row);

    BookmarkListModel* model_;
};

}  // namespace qb
