// The commands of the bookmarks and of find-in-page: their actions, the book switches
// that offer them, and the find-in-page window.
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "display/page_view.h"
#include "document/reader_document.h"
#include "reader/bookmarks_view.h"
#include "reader/builtin_icons.h"
#include "reader/find_bar.h"
#include "reader/find_in_page_form.h"
#include "reader/main_reader_form.h"

namespace qb {

void TMainReaderForm::createBookmarkAndFindActions() {
    ReaderActions& a = actions_;
    a.MMButton4 =
        addCommand("Add a Bookmark", QKeySequence("Ctrl+D"), &TMainReaderForm::MMButton4Click);
    a.MMButton5 = addCommand("Delete Selected Bookmark", {}, &TMainReaderForm::MMButton5Click);
    a.MMButton6 = addCommand("Rename Selected Bookmark", QKeySequence("Shift+F2"),
                             &TMainReaderForm::MMButton6Click);
    a.MMButton6->setToolTip("Edit Selected Bookmark");
    a.actSearchBook = addCommand("&Search the Book...", QKeySequence("Ctrl+Shift+F"),
                                 &TMainReaderForm::searchTheBook);
    a.actSearchBook->setIcon(
        QIcon::fromTheme("edit-find", style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    a.actSearchOnPage = addCommand("Search for Text on Current Page", QKeySequence("Ctrl+F"),
                                   &TMainReaderForm::SearchOnPageClick);
    a.actSearchOnPage->setToolTip("Search for Text");
    a.actFindNextOnPage = addCommand("Find Next on Current Page", QKeySequence(Qt::Key_F3),
                                     &TMainReaderForm::FindNextOnPageClick);
    a.actFindPreviousOnPage = addCommand("Find Previous on Current Page", QKeySequence("Shift+F3"),
                                         &TMainReaderForm::FindPreviousOnPageClick);
    a.MMButton4->setIcon(builtinNavigatorIcons()[kBookmarkIcon]);
    a.MMButton5->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    a.MMButton6->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    connect(vstBookmarks_, &BookmarksView::bookmarkChosen, this, &TMainReaderForm::followBookmark);
    vstBookmarks_->addActions({a.MMButton4, a.MMButton6, a.MMButton5});
}

// The toolbar buttons show, and the menu items work, only when the book allows them;
// the Bookmarks tab and its jump stay for the book's own bookmarks.
void TMainReaderForm::applyBookmarkAndFindSwitches() {
    const Book* book = document_->book();
    const bool bookmarks = book && book->properties.allowBookmarks();
    const bool search = book && book->properties.allowSearch();
    const ReaderActions& a = actions_;
    for (QAction* command : {a.MMButton4, a.MMButton5, a.MMButton6}) {
        command->setEnabled(bookmarks);
        showToolbarButton(command, bookmarks);
    }
    for (QAction* command :
         {a.actSearchBook, a.actSearchOnPage, a.actFindNextOnPage, a.actFindPreviousOnPage})
        command->setEnabled(search);
    showToolbarButton(a.actSearchBook, search);
}

// Each button has a toolbar item of its own, so that hiding the button leaves the
// command's menu item in place.
void TMainReaderForm::addBookmarkAndFindButtons() {
    const ReaderActions& a = actions_;
    mainToolbar_->addSeparator();
    for (QAction* command : {a.actSearchBook, a.MMButton4, a.MMButton5, a.MMButton6}) {
        auto* button = new QToolButton(mainToolbar_);
        button->setDefaultAction(command);
        mainToolbar_->addWidget(button);
    }
}

void TMainReaderForm::showToolbarButton(QAction* command, bool visible) {
    for (QAction* item : mainToolbar_->actions()) {
        auto* button = qobject_cast<QToolButton*>(mainToolbar_->widgetForAction(item));
        if (!button || button->defaultAction() != command) continue;
        // The toolbar's layout skips hidden items without hiding their widgets.
        item->setVisible(visible);
        button->setVisible(visible);
    }
}

TeSearchForm* TMainReaderForm::eSearchForm() const {
    return eSearchForm_;
}

void TMainReaderForm::SearchOnPageClick() {
    if (!findInPageWindow) {
        const QString selected = rv_->textCursor().selectedText();
        // A selection over several paragraphs is no text to type in one line.
        findBar_->open(selected.contains(QChar::ParagraphSeparator) ? QString() : selected);
        return;
    }
    if (!eSearchForm_) {
        eSearchForm_ = new TeSearchForm(rv_, this);
        connect(eSearchForm_, &TeSearchForm::closed, this, [this] { eSearchForm_ = nullptr; });
    }
    eSearchForm_->show();
    eSearchForm_->raise();
    eSearchForm_->activateWindow();
}

void TMainReaderForm::FindNextOnPageClick() {
    if (!findInPageWindow) {
        if (findBar_->isVisible())
            findBar_->findNext();
        else
            SearchOnPageClick();
        return;
    }
    if (eSearchForm_ && eSearchForm_->Button1()->isEnabled())
        eSearchForm_->Button1Click();
    else
        SearchOnPageClick();
}

void TMainReaderForm::FindPreviousOnPageClick() {
    if (!findInPageWindow && findBar_->isVisible())
        findBar_->findPrevious();
    else
        SearchOnPageClick();
}

}  // namespace qb
