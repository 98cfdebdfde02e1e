// `qbtool render` for drawing notes: the block viewer as the main window sets it up
// (blank canvas, no rulers, no grid, zoom 1) with the note's document.
#include "book/note_record.h"
#include "drawing/viewer/block_viewer.h"
#include "qt_note_renderer.h"
#include "verb.h"

namespace qbtool {
namespace {

QImage renderDrawing(const qb::Book&, const qb::NoteNode& node, QSize size,
                     std::vector<std::string>&) {
    qb::drawing::TBlockViewer viewer;
    viewer.setShowRulers(false);
    viewer.setViewKind(qb::drawing::TViewKind::vkBlank);
    viewer.resize(size);
    // An empty drawing note shows an empty page; unreadable content does too, silently.
    if (!node.record.ContentStream.empty()) viewer.LoadFromStream(node.record.ContentStream);
    return viewer.grab().toImage();
}

QBTOOL_NOTE_RENDERER(qb::nkDrawing, renderDrawing);

}  // namespace
}  // namespace qbtool
