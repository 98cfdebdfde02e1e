// The Bookmarks tab's commands: adding, deleting, renaming and the jump; the document
// keeps the user's own bookmarks in the bookmarks file.
#include <QTabWidget>

#include "display/page_view.h"
#include "document/custom_bookmark.h"
#include "document/reader_document.h"
#include "reader/bookmark_name_dialog.h"
#include "reader/bookmarks_view.h"
#include "reader/main_reader_form.h"

namespace qb {

void TMainReaderForm::MMButton4Click() {
    NoteNode* node = document_->focusedNote();
    if (!node || node->record.Kind != nkRichText) return;
    const int scroll = rv_->scrollPosition();
    const std::optional<QString> name =
        askBookmarkName(this, QString::fromStdU16String(node->record.Name));
    if (!name) return;
    TBookmarkRecord bookmark = newCustomBookmark(node->record, scroll);
    bookmark.Name = bookmarkName(name->toStdU16String());
    document_->addBookmark(std::move(bookmark));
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

void TMainReaderForm::followBookmark(int row) {
    const std::vector<TBookmarkRecord>& rows = document_->bookmarks();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    const int top = rows[static_cast<size_t>(row)].LastTopRow;
    if (document_->followBookmark(row)) rv_->scrollToPosition(top);
}

}  // namespace qb
