// The Bookmarks tab's commands: adding, deleting, renaming and the jump; the document
// keeps the user's own bookmarks in the bookmarks file.
#include <QTabWidget>

#include "display/page_view.h"
#include "document/custom_bookmark.h"
#include "document/reader_document.h"
#include "reader/bookmarks_view.h"
#include "reader/main_reader_form.h"

namespace qb {

void TMainReaderForm::MMButton4Click() {
    NoteNode* node = document_->focusedNote();
    if (!node || node->record.Kind != nkRichText) return;
    document_->addBookmark(newCustomBookmark(node->record, rv_->scrollPosition()));
}

void TMainReaderForm::MMButton5Click() {
    document_->removeBookmarks(vstBookmarks_->selectedRows());
}

// The editor opens where the person can see it, on the Bookmarks tab; the name the
// person types renames the bookmark when the editor closes.
void TMainReaderForm::MMButton6Click() {
    navigatorTabs_->setCurrentWidget(vstBookmarks_);
    vstBookmarks_->editFocused();
}

void TMainReaderForm::vstBookmarksDblClick() {
    const QModelIndex current = vstBookmarks_->currentIndex();
    if (!current.isValid()) return;
    const int top =
        vstBookmarks_->bookmarkModel()->rows()[static_cast<size_t>(current.row())].LastTopRow;
    if (document_->followBookmark(current.row())) rv_->scrollToPosition(top);
}

}  // namespace qb
