#pragma once

#include <QTreeView>

#include "reader/bookmark_list_model.h"

namespace qb {

// The bookmark list (`vstBookmarks`): one "Name" column of top-level rows, single
// full-row selection that is not drawn, grid lines, names edited in place.
class BookmarksView : public QTreeView {
    Q_OBJECT
public:
    explicit BookmarksView(QWidget* parent = nullptr);

    BookmarkListModel* bookmarkModel() const { return model_; }

    // Appends `row` and makes it the selected, focused row in the middle of the list.
    void addBookmark(const TBookmarkRecord& row);
    // Deletes the selected rows, custom or not.
    void deleteSelected();
    // Opens the in-place editor on the focused row's name, when the list is visible and
    // has one; false otherwise.
    bool editFocused();
    // The focused row's bookmark, or null.
    const TBookmarkRecord* focusedBookmark() const;

signals:
    // vstBookmarksDblClick: a row was double-clicked.
    void bookmarkDoubleClicked();
    // vstBookmarksEdited: the in-place editor closed.
    void bookmarkEdited();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    BookmarkListModel* model_;
};

}  // namespace qb
