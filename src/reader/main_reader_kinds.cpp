// The panels of the notes that are not rich text: the notebook overview, the drawing
// viewer and the image view.
#include <QApplication>
#include <QLayout>

#include "display/image_view.h"
#include "display/picture_note_view.h"
#include "document/reader_document.h"
#include "drawing/block_document.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "overview/notebook_overview.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"

namespace qb {

// Each view is a child of its panel, so Qt deletes it with the panel and the members are plain
// pointers. The three panels and their layouts must exist before this runs, as neither is checked
// for null.
void TMainReaderForm::createKindViews() {
    overview_ = new TMindscape(panelNotebook_);
    overview_->setObjectName("Mindscape");
    overview_->ReadOnly = true;
    panelNotebook_->layout()->addWidget(overview_);
    // The handler reads vst_ when a note is chosen in the overview, not when it is connected here.
    connectSelectNoteFromOverview(*overview_, [this](int32_t id) { vst_->SelectNoteById(id); });

    blockViewer_ = new drawing::TBlockViewer(panelDrawing_);
    blockViewer_->setObjectName("BlockViewer");
    blockViewer_->setScale(1);
    blockViewer_->setGridKind(drawing::TGridKind::gkAuto);
    blockViewer_->setShowGrid(false);
    blockViewer_->setShowRulers(false);
    blockViewer_->setViewKind(drawing::TViewKind::vkBlank);
    blockViewer_->setSmooth(true);
    panelDrawing_->layout()->addWidget(blockViewer_);

    ivDoodle_ = new TImgView32(panelImage_);
    ivDoodle_->setObjectName("ivDoodle");
    panelImage_->layout()->addWidget(ivDoodle_);
}

void TMainReaderForm::showNotebook(const NoteNode& notebook) {
    showOnlyPanel(panelNotebook_);
    // The overview holds only the address of the navigator model's image list, so the model must
    // outlive that use.
    overview_->Images = &vst_->navigatorModel()->imageList();
    const OverviewFillContext context{vst_->navigatorModel()->baseFont(), scheme.window};
    Diagnostics problems;
    fillOverview(*overview_, notebook, context, problems);
    document_->addPageProblems(problems, notebook.record.NoteId);
}

// The window is not repainted while the drawing loads, so that half-built pages never
// flash.
void TMainReaderForm::showDrawing(const TNoteRecord& note) {
    setUpdatesEnabled(false);
    showOnlyPanel(panelDrawing_);
    // A content that cannot be read any more leaves an empty drawing and says why.
    const Result<SharedBytes> content = catchError([&] { return note.ContentStream.load(); });
    // A failed load and an empty content both get a fresh document, which also replaces the
    // drawing shown before; only the failure is reported below.
    if (!content || content.value().empty())
        blockViewer_->SetDocument(std::make_unique<drawing::BlockDocument>());
    else
        blockViewer_->LoadFromStream(content.value());
    // A return added above this line would leave the whole window without repaints.
    setUpdatesEnabled(true);
    if (!content)
        document_->addPageProblems(
            {{content.error().code(), content.error().detail(), content.error().offset()}},
            note.NoteId);
    // Runs on every path, reading the diagnostics of whichever document the viewer now holds.
    document_->addPageProblems(blockViewer_->document()->diagnostics, note.NoteId);
}

void TMainReaderForm::showPicture(const TNoteRecord& note) {
    showOnlyPanel(panelImage_);
    // The size returned on success is not used. A failure is told in a message box, while
    // notebooks and drawings add theirs to the page problems.
    if (Result<QSize> shown = showPictureNote(*ivDoodle_, note); !shown)
        ShowMessageBox(mkError,
                       pictureErrorMessage(QString::fromStdU16String(note.Name), shown.error()));
}

}  // namespace qb
