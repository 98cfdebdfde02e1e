// `qbtool render` for drawing notes: the block document painted at the requested scale.
#include "book/note_record.h"
#include "drawing/painter/block_painter.h"
#include "qt_note_renderer.h"
#include "verb.h"

namespace qbtool {
namespace {

QImage renderDrawing(const qb::Book&, const qb::NoteNode& node, const RenderRequest& request,
                     Problems& problems) {
    qb::drawing::BlockDocument document;
    document.ReadWithFallbacks(node.record.ContentStream.load(), 0);
    problems.addOfNote(document.diagnostics, node.record.NoteId);
    return qb::drawing::renderDocument(document, request.scale);
}

QBTOOL_NOTE_RENDERER(qb::nkDrawing, renderDrawing);

}  // namespace
}  // namespace qbtool
