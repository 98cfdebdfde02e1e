// The panels of the notes that are not rich text: the notebook overview, the drawing
// viewer and the image view.
#include <QApplication>
#include <QLayout>

#include "display/image_view.h"
#include "display/picture_note_view.h"
#include "drawing/viewer/block_viewer.h"
#include "notes/qt/note_model.h"
#include "overview/mindscape.h"
#include "overview/notebook_overview.h"
#include "reader/main_reader_form.h"
#include "reader/navigator_view.h"

namespace qb {

void TMainReaderForm::createKindViews() {
    overview_ = new TMindscape(panelNotebook_);
    overview_->setObjectName("Mindscape");
    overview_->ReadOnly = true;
    panelNotebook_->layout()->addWidget(overview_);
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

void TMainReaderForm::showNotebook(const notes::NotebookNote& notebook) {
    showNotePanel(panelNotebook_);
    overview_->Images = &vst_->navigatorModel()->imageList();
    const OverviewFillContext context{vst_->navigatorModel()->baseFont(), scheme.window};
    fillOverview(*overview_, notebook, context);
}

// The window is not repainted while the drawing is laid out, so that half-built pages
// never flash.
void TMainReaderForm::showDrawing(notes::DrawingModel drawing) {
    setUpdatesEnabled(false);
    showNotePanel(panelDrawing_);
    blockViewer_->SetDocument(std::move(drawing));
    setUpdatesEnabled(true);
}

void TMainReaderForm::showPicture(const notes::PictureNote& picture) {
    showNotePanel(panelImage_);
    showPictureNote(*ivDoodle_, picture);
}

}  // namespace qb
