// Stepping through notes and pages, the history, and following links.
#include "core/ascii.h"
#include "display/links.h"
#include "display/note_walks.h"
#include "display/page_view.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"

namespace qb {

void TMainReaderForm::focusRichTextNote(NoteNode* node) {
    if (node) vst_->focusNode(node);
    UpdatePageStatus();
}

void TMainReaderForm::TBItem11Click() {
    if (!book_) return;
    vst_->clearNavigatorSelection();
    focusRichTextNote(nextRichTextNote(book_->notes, vst_->focusedNode()));
}

void TMainReaderForm::TBItem12Click() {
    if (!book_) return;
    vst_->clearNavigatorSelection();
    focusRichTextNote(previousRichTextNote(book_->notes, vst_->focusedNode()));
}

void TMainReaderForm::TBItem9Click() {
    if (!book_) return;
    vst_->clearNavigatorSelection();
    focusRichTextNote(firstRichTextNote(book_->notes));
}

void TMainReaderForm::TBItem10Click() {
    if (!book_) return;
    vst_->clearNavigatorSelection();
    focusRichTextNote(lastRichTextNote(book_->notes));
}

void TMainReaderForm::TBItem7Click() {
    rv_->scrollToPosition(0);
}
void TMainReaderForm::TBItem8Click() {
    rv_->scrollToPosition(rv_->maxScrollPosition());
}
void TMainReaderForm::TBItem46Click() {
    rv_->scrollToPosition(rv_->scrollPosition() - rv_->viewport()->height());
}
void TMainReaderForm::TBItem47Click() {
    rv_->scrollToPosition(rv_->scrollPosition() + rv_->viewport()->height());
}

bool TMainReaderForm::stepThroughHistory(std::optional<int> index) {
    if (!index || !book_) return false;
    NoteNode* node = book_->notes.FindNoteById(history.entry(*index));
    history.HistoryBusy = true;
    vst_->clearNavigatorSelection();
    vst_->focusNode(node);
    history.HistoryBusy = false;
    history.setIndex(*index);
    return true;
}

void TMainReaderForm::actHistoryBackExecute() {
    auto exists = [this](int32_t id) { return book_ && book_->notes.FindNoteById(id); };
    stepThroughHistory(history.findBack(exists));
}

void TMainReaderForm::actHistoryForwardExecute() {
    auto exists = [this](int32_t id) { return book_ && book_->notes.FindNoteById(id); };
    stepThroughHistory(history.findForward(exists));
}

void TMainReaderForm::actHistoryBackUpdate() {
    action("actHistoryBack")->setEnabled(history.canGoBack());
}
void TMainReaderForm::actHistoryForwardUpdate() {
    action("actHistoryForward")->setEnabled(history.canGoForward());
}

void TMainReaderForm::rvJump(const QString& target) {
    OpenLink(target);
}

void TMainReaderForm::OpenLink(const QString& target) {
    if (target.isEmpty()) return;
    const int code = ClassifyLink(target);
    if (code == kLinkNone) return;
    if (code == kLinkNoteById) {
        const InternalLink link = splitInternalLink(target, kLinkPrefixId);
        const std::optional<int32_t> id = linkNoteId(link.note);
        if (!id) return;
        vst_->clearNavigatorSelection();
        if (!book_) return;
        for (NoteNode* n = book_->notes.first(); n; n = n->next())
            if (n->record.Kind == nkRichText && n->record.NoteId == *id) {
                vst_->focusNode(n);
                if (!link.anchor.isEmpty()) rv_->GoToCheckpoint(link.anchor);
                return;
            }
        return;
    }
    if (code == kLinkNoteByName) {
        const InternalLink link = splitInternalLink(target, kLinkPrefixGo);
        const std::u16string name = asciiLower(link.note.toStdU16String());
        vst_->clearNavigatorSelection();
        if (book_)
            for (NoteNode* n = book_->notes.first(); n; n = n->next())
                if (asciiLower(n->record.Name) == name) {
                    vst_->focusNode(n);
                    if (!link.anchor.isEmpty()) rv_->GoToCheckpoint(link.anchor);
                    return;
                }
        ShowMessageBox(mkWarning,
                       target + "\r\n\r\nUnable to find the item where this Hyperlink links to.");
        return;
    }
    if (std::optional<QString> failure = LaunchUrl(target.trimmed()))
        ShowMessageBox(mkError, *failure);
}

QString TMainReaderForm::rvItemHint(const QString& target) const {
    QString shown = target;
    if (ClassifyLink(target) == kLinkNoteById) {
        const InternalLink link = splitInternalLink(target, kLinkPrefixId);
        const std::optional<int32_t> id = linkNoteId(link.note);
        shown = id && book_ ? QString::fromStdU16String(book_->notes.NoteNameById(*id)) : QString();
        if (!link.anchor.isEmpty()) shown += " (" + link.anchor + ")";
    }
    const QString hint = linkHintText({}, shown);
    return hint.left(hint.indexOf('|'));
}

}  // namespace qb
