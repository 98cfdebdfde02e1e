// Showing the focused note: the password gate, the panel for the note's kind, the
// page, the zoom commands and the page counter.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QToolButton>

#include "core/delphi_date_time.h"
#include "display/page_view.h"
#include "document/zoom.h"
#include "reader/input_password_dialog.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"
#include "richtext/note_content.h"
#include "richtext/qt/rich_text_document.h"

namespace qb {

bool TMainReaderForm::CheckNotePassword(NoteNode* node) {
    return gate.CheckNotePassword(
        node, Loading,
        []() -> std::optional<std::string> {
            AskedPassword typed =
                AskPassword("Karu eBook Reader - Password", "Enter the password:", true);
            if (!typed.accepted) return std::nullopt;
            return typed.text;
        },
        [] { ShowMessageBox(mkError, "The password you entered was incorrect."); });
}

void TMainReaderForm::vstFocusChanging(NoteNode* oldNode, NoteNode* newNode) {
    if (Loading || !oldNode) return;
    FocusChangeInProgress = true;
    NoteRefused = false;
    if (newNode && newNode->record.hasPassword()) {
        if (!gate.isOpen(*newNode)) {
            vst_->viewport()->repaint();
            panelRVE_->setVisible(false);
            UpdatePageStatus();
        }
        if (!CheckNotePassword(newNode)) NoteRefused = true;
    }
    FocusChangeInProgress = false;
}

void TMainReaderForm::showOnlyPanel(QWidget* shown) {
    for (QWidget* p : {panelRVE_, panelNotebook_, panelDrawing_, panelImage_})
        p->setVisible(p == shown);
}

void TMainReaderForm::vstFocusChanged(NoteNode* node) {
    if (Loading || !node || NoteRefused) return;
    TNoteRecord& note = node->record;
    NoteShownAt = static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch() / 1000);
    NoteRefused = false;
    switch (note.Kind) {
        case nkRichText:
            showOnlyPanel(panelRVE_);
            PageLoading = true;
            LoadPage(note);
            PageLoading = false;
            break;
        case nkNotebook:
            showNotebook(*node);
            break;
        case nkDrawing:
            showDrawing(note);
            break;
        case nkDoodle:
        case nkImage:
            showPicture(note);
            break;
        default:
            break;  // a note that shows nothing leaves the page as it was
    }
    history.record(note.NoteId);
    UpdatePageStatus();
}

void TMainReaderForm::LoadPage(TNoteRecord& note) {
    note.LastViewed = delphiNow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const rich::RichPage page = rich::loadPage(note.ContentFormat, note.ContentStream, ZoomPercent);
    rich::BridgeOptions options;
    rv_->setPageDocument(rich::buildTextDocument(page, options));
    QApplication::restoreOverrideCursor();
    rv_->scrollToPosition(0);
}

void TMainReaderForm::UpdatePageStatus() {
    NoteNode* node = vst_->focusedNode();
    if (!node) return;
    const int n = node->record.PageNumber;
    const int m = RichTextNoteCount;
    pagePanel_->setText(QString("%1 of %2").arg(n).arg(m));
    statusButton("MMButton9")->setEnabled(n > 1);
    statusButton("MMButton12")->setEnabled(n > 1);
    statusButton("MMButton11")->setEnabled(n < m);
    statusButton("MMButton10")->setEnabled(n < m);
}

namespace {
void setZoom(TMainReaderForm& form, int zoom) {
    if (zoom == form.ZoomPercent) return;
    form.ZoomPercent = zoom;
    form.vstFocusChanged(form.vst()->focusedNode());
}
}  // namespace

void TMainReaderForm::ZoomIncreaseClick() {
    setZoom(*this, increasedZoom(ZoomPercent));
}
void TMainReaderForm::ZoomDecreaseClick() {
    setZoom(*this, decreasedZoom(ZoomPercent));
}
void TMainReaderForm::ZoomNormalClick() {
    setZoom(*this, kZoomNormal);
}

}  // namespace qb
