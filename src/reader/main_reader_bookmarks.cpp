// The Bookmarks tab's commands: adding, deleting, renaming, the jump, and keeping the
// user's own bookmarks in the bookmarks file.
#include <QTabWidget>

#include "desktop/bookmark_store.h"
#include "desktop/custom_bookmark.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "platform/user_folders.h"
#include "reader/bookmarks_view.h"
#include "reader/main_reader_form.h"

namespace qb {

void TMainReaderForm::MMButton4Click() {
    NoteNode* node = document_->focusedNote();
    if (!node || node->record.Kind != nkRichText) return;
    vstBookmarks_->addBookmark(newCustomBookmark(node->record, rv_->scrollPosition()));
    SaveBookmarks();
}

void TMainReaderForm::MMButton5Click() {
    vstBookmarks_->deleteSelected();
    SaveBookmarks();
}

// The editor opens where the person can see it, on the Bookmarks tab; the list saves
// when its editor closes (vstBookmarksEdited).
void TMainReaderForm::MMButton6Click() {
    navigatorTabs_->setCurrentWidget(vstBookmarks_);
    vstBookmarks_->editFocused();
}

void TMainReaderForm::vstBookmarksDblClick() {
    const TBookmarkRecord* bookmark = vstBookmarks_->focusedBookmark();
    if (!bookmark || bookmark->NoteId == -1 || !document_->book()) return;
    NoteNode* node = document_->book()->notes.FindRichTextNoteById(bookmark->NoteId);
    if (!node) return;
    const int top = bookmark->LastTopRow;
    document_->focusNote(node);
    if (document_->focusedNote() == node && !document_->noteRefused()) rv_->scrollToPosition(top);
}

void TMainReaderForm::LoadBookmarks() {
    std::vector<TBookmarkRecord> rows = vstBookmarks_->bookmarkModel()->rows();
    qb::LoadBookmarks(bookmarksFilePath(GetAppDataFolder(kReaderDataFolder, false)), FileName,
                      rows);
    vstBookmarks_->bookmarkModel()->setRows(std::move(rows));
}

void TMainReaderForm::SaveBookmarks() {
    saveInDataFolder("Your bookmarks", [&](const QString& folder) {
        return qb::SaveBookmarks(bookmarksFilePath(folder), FileName,
                                 vstBookmarks_->bookmarkModel()->rows());
    });
}

// A new book brings its own bookmarks; the user's are read by the caller that knows
// the book's file.
void TMainReaderForm::showBookBookmarks() {
    vstBookmarks_->bookmarkModel()->setRows(document_->book()->bookmarks);
}

}  // namespace qb
