// `qbtool render`'s drawing of each kind of note, over the model its reader gives.
#include "display/image_view.h"
#include "display/picture_note_view.h"
#include "drawing/painter/block_painter.h"
#include "notes/qt/note_model.h"
#include "overview/mindscape.h"
#include "overview/notebook_overview.h"
#include "qt_note_renderer.h"
#include "richtext/qt/rich_text_document.h"

namespace qbtool {
namespace {

// The page laid out at the requested width and zoom.
QImage renderPage(const qb::rich::RichPage& page, const RenderRequest& request) {
    qb::rich::BridgeOptions options;
    options.zoomPercent = request.zoomPercent;
    return qb::rich::renderPage(page, request.size.width(), options);
}

// The overview of the notebook's child notes in the requested area.
QImage renderOverview(const qb::Book& book, const qb::notes::NotebookNote& notebook,
                      const RenderRequest& request) {
    qb::TMindscape overview;
    overview.ReadOnly = true;
    overview.resize(request.size);
    qb::fillOverview(overview, notebook, qb::bookOverviewContext(book, overview));
    return overview.grab().toImage();
}

// The image view with the note's picture, in the requested area.
QImage renderPicture(const qb::notes::PictureNote& picture, const RenderRequest& request) {
    qb::TImgView32 view;
    view.resize(request.size);
    qb::showPictureNote(view, picture);
    return view.grab().toImage();
}

}  // namespace

std::optional<QImage> renderNote(const qb::Book& book, const qb::NoteNode& node,
                                 const RenderRequest& request, Problems& problems) {
    const qb::notes::ReadNote read = qb::notes::readNote(book, node);
    problems.add(read.all());
    return std::visit(
        qb::notes::Overloaded{
            [&](const qb::notes::RichTextModel& page) -> std::optional<QImage> {
                return renderPage(*page, request);
            },
            [&](const qb::notes::NotebookNote& notebook) -> std::optional<QImage> {
                return renderOverview(book, notebook, request);
            },
            [&](const qb::notes::DrawingModel& drawing) -> std::optional<QImage> {
                return qb::drawing::renderDocument(*drawing, request.scale);
            },
            [&](const qb::notes::PictureNote& picture) -> std::optional<QImage> {
                return renderPicture(picture, request);
            },
            [](const qb::notes::NoContent&) -> std::optional<QImage> { return std::nullopt; },
        },
        read.model);
}

}  // namespace qbtool
