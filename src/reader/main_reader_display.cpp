// Showing what the document puts in focus: the panel for the note's kind, the page,
// the page counter and the notice bar of problems.
#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "display/auto_scroll.h"
#include "display/image_view.h"
#include "display/page_colors.h"
#include "display/page_controls.h"
#include "display/page_view.h"
#include "display/picture_note_view.h"
#include "document/reader_document.h"
#include "drawing/viewer/block_viewer.h"
#include "notes/qt/note_model.h"
#include "overview/mindscape.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"
#include "reader/notice_bar.h"
#include "reader/start_page.h"
#include "richtext/qt/rich_text_document.h"

namespace qb {

// A protected note is in focus and its password not given yet: the last page must not
// stay readable behind the question.
void TMainReaderForm::hidePendingNote() {
    vst_->viewport()->repaint();
    showOnlyPanel(nullptr);
    UpdatePageStatus();
}

// The password was refused: the note hidden behind the question comes back. A click in
// the navigator selects the row it pressed after the focus moved, so the navigator is
// set right once more when the click is over.
void TMainReaderForm::showNoteAgain() {
    showOnlyPanel(notePanel_);
    QTimer::singleShot(0, vst_, [this] {
        if (NoteNode* focused = document_->focusedNote()) vst_->focusNodeQuietly(focused);
    });
}

void TMainReaderForm::showOnlyPanel(QWidget* shown) {
    for (QWidget* p :
         {panelRVE_, panelNotebook_, panelDrawing_, panelImage_, static_cast<QWidget*>(startPage_)})
        p->setVisible(p == shown);
}

void TMainReaderForm::showNotePanel(QWidget* panel) {
    notePanel_ = panel;
    showOnlyPanel(panel);
}

void TMainReaderForm::showNote(NoteNode* node) {
    autoScroll_->noteShown();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    autoScroll_->setPageLoading(true);
    notes::ReadNote read = document_->LoadNote(*node);
    QString failed;  // said once the wait is over
    std::visit(notes::Overloaded{
                   [this](const notes::RichTextModel& page) { showPage(*page); },
                   [this](const notes::NotebookNote& notebook) { showNotebook(notebook); },
                   [this](notes::DrawingModel& drawing) { showDrawing(std::move(drawing)); },
                   [&](const notes::PictureNote& picture) {
                       showPicture(picture);
                       if (read.failure)
                           failed = pictureErrorMessage(
                               QString::fromStdU16String(node->record.Name), *read.failure);
                   },
                   // A note that shows nothing must not leave the last note readable as
                   // if it were this one.
                   [this](const notes::NoContent&) {
                       showNotePanel(panelRVE_);
                       rv_->setPageDocument(std::make_unique<QTextDocument>());
                   },
               },
               read.model);
    autoScroll_->setPageLoading(false);
    QApplication::restoreOverrideCursor();
    UpdatePageStatus();
    showZoom();
    if (!failed.isEmpty()) ShowMessageBox(mkError, failed);
}

void TMainReaderForm::showPage(const rich::RichPage& page) {
    showNotePanel(panelRVE_);
    layOutPage(page);
    rv_->scrollToPosition(0);
}

void TMainReaderForm::layOutPage(const rich::RichPage& page) {
    rich::BridgeOptions options;
    options.zoomPercent = document_->zoom();
    // Built in the colours it is shown in: recolouring a built page costs every run.
    options.showStyle = styleColors(rv_->readingColors());
    rv_->setPageDocument(rich::buildTextDocument(page, options));
    PageControls::attach(*rv_, options);
}

void TMainReaderForm::zoomPage() {
    showZoom();
    // Pictures, doodles, drawings and overviews grow with the text.
    const double scale = document_->zoom() / 100.0;
    ivDoodle_->setScale(scale);
    blockViewer_->setScale(static_cast<float>(scale));
    overview_->setZoom(scale);
    if (const rich::RichPage* page = document_->page()) {
        const int top = rv_->topTextPosition();
        layOutPage(*page);
        rv_->scrollToTextPosition(top);
    }
}

void TMainReaderForm::fitToWindow(bool fit) {
    ivDoodle_->setFitToWindow(fit);
    overview_->setFitToWindow(fit);
    blockViewer_->setFitToWindow(fit);
    showZoom();
}

std::optional<double> TMainReaderForm::fittedScale() const {
    if (!actions_.actFitToWindow->isChecked()) return std::nullopt;
    if (!panelNotebook_->isHidden()) return overview_->scale();
    if (!panelDrawing_->isHidden()) return blockViewer_->shownScale();
    if (!panelImage_->isHidden()) return ivDoodle_->shownScale();
    return std::nullopt;
}

// A view fitted to the window shows the scale that fits it; the page's text keeps the
// zoom.
void TMainReaderForm::showZoom() {
    const std::optional<double> fitted = fittedScale();
    zoomPanel_->setText(fitted ? QString("Fit %1%").arg(std::lround(*fitted * 100))
                               : QString("%1%").arg(document_->zoom()));
}

void TMainReaderForm::UpdatePageStatus() {
    NoteNode* node = vst_->focusedNode();
    if (!node || !document_->book()) return;
    const int n = node->record.PageNumber;
    const int m = document_->book()->RichTextNoteCount;
    pagePanel_->setText(QString("%1 of %2").arg(n).arg(m));
    buttons_.MMButton9->setEnabled(n > 1);
    buttons_.MMButton12->setEnabled(n > 1);
    buttons_.MMButton11->setEnabled(n < m);
    buttons_.MMButton10->setEnabled(n < m);
}

void TMainReaderForm::showProblems() {
    const Book* book = document_->book();
    noticeBar_->showProblems(
        document_->bookProblems(), document_->pageProblems(), [book](int32_t noteId) {
            return book ? QString::fromStdU16String(book->notes.NoteNameById(noteId)) : QString();
        });
}

}  // namespace qb
