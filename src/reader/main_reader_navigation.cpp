// Stepping through notes and pages, the history, and following links.
#include "display/auto_scroll.h"
#include "display/links.h"
#include "display/note_walks.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"

namespace qb {

// A null node means there is nowhere to go: the focus stays, the selection just cleared is put
// back on the note on screen, and the status is refreshed.
void TMainReaderForm::goToNote(NoteNode* node) {
    vst_->clearNavigatorSelection();
    if (node) document_->focusNote(node);
    markShownNote();
    UpdatePageStatus();
}

// Commands clear the navigator's selection before they move; one that goes nowhere
// must not leave the note on screen unmarked.
void TMainReaderForm::markShownNote() {
    if (NoteNode* shown = document_->focusedNote()) vst_->focusNodeQuietly(shown);
}

void TMainReaderForm::TBItem11Click() {
    const Book* book = document_->book();
    NoteNode* next = book ? nextRichTextNote(book->notes, document_->focusedNote()) : nullptr;
    // Called even when next is null, so that the note on screen is marked again.
    if (book) goToNote(next);
    // Auto-scroll stops when there is no book, no further rich text note, or no focused note after
    // the move.
    if (!next || !document_->focusedNote()) autoScroll_->TBItem13Click();
}

// Unlike Next Note, this leaves auto-scroll as it is when there is no note to go to.
void TMainReaderForm::TBItem12Click() {
    if (const Book* book = document_->book())
        goToNote(previousRichTextNote(book->notes, document_->focusedNote()));
}

void TMainReaderForm::TBItem9Click() {
    if (const Book* book = document_->book()) goToNote(firstRichTextNote(book->notes));
}

void TMainReaderForm::TBItem10Click() {
    if (const Book* book = document_->book()) goToNote(lastRichTextNote(book->notes));
}

void TMainReaderForm::TBItem7Click() {
    rv_->scrollToPosition(0);
}
void TMainReaderForm::TBItem8Click() {
    rv_->scrollToPosition(rv_->maxScrollPosition());
}
void TMainReaderForm::TBItem46Click() {
    // One page is the full viewport height, without overlap: at position 1000 with a height of 600
    // this asks for 400, and from there for -200, as nothing is clamped here.
    rv_->scrollToPosition(rv_->scrollPosition() - rv_->viewport()->height());
}
void TMainReaderForm::TBItem47Click() {
    rv_->scrollToPosition(rv_->scrollPosition() + rv_->viewport()->height());
}

void TMainReaderForm::actHistoryBackUpdate() {
    actions_.actHistoryBack->setEnabled(document_->history().canGoBack());
}
void TMainReaderForm::actHistoryForwardUpdate() {
    actions_.actHistoryForward->setEnabled(document_->history().canGoForward());
}

void TMainReaderForm::rvJump(const QString& target) {
    OpenLink(target);
}

void TMainReaderForm::OpenLink(const QString& target) {
    if (target.isEmpty()) return;
    const int code = ClassifyLink(target);
    if (code == kLinkNone) return;
    if (code == kLinkNoteById) {
        // The outcome is not looked at here, so a link by id shows no message box, unlike a link
        // by name.
        document_->followLinkById(target);
        markShownNote();
        return;
    }
    if (code == kLinkNoteByName) {
        vst_->clearNavigatorSelection();
        const bool found =
            document_->followLinkByName(target) == ReaderDocument::LinkOutcome::Followed;
        // Marked before the message box opens, so the navigator already shows the current note
        // while the box waits.
        markShownNote();
        if (!found)
            ShowMessageBox(mkWarning, target +
                                          "\r\n\r\nUnable to find the item where this "
                                          "Hyperlink links to.");
        return;
    }
    // A returned text is the failure to show; no value means there is nothing to report. The
    // target is trimmed only here, after it was classified as written.
    if (std::optional<QString> failure = LaunchUrl(target.trimmed(), AskYesNo))
        ShowMessageBox(mkError, *failure);
}

QString TMainReaderForm::rvItemHint(const QString& target) const {
    QString shown = target;
    if (ClassifyLink(target) == kLinkNoteById) {
        const InternalLink link = splitInternalLink(target, kLinkPrefixId);
        const std::optional<int32_t> id = linkNoteId(link.note);
        const Book* book = document_->book();
        // An id that cannot be read, or no open book, gives an empty name. A note "Intro" with the
        // anchor "top" gives "Intro (top)".
        shown = id && book ? QString::fromStdU16String(book->notes.NoteNameById(*id)) : QString();
        if (!link.anchor.isEmpty()) shown += " (" + link.anchor + ")";
    }
    const QString hint = linkHintText({}, shown);
    // "Intro|Chapter one" gives "Intro". Without a "|" indexOf returns -1, and left(-1) returns
    // the whole text.
    return hint.left(hint.indexOf('|'));
}

}  // namespace qb
