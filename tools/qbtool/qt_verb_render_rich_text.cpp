// `qbtool render` for rich-text notes: the page laid out at the requested width and zoom.
#include "book/note_record.h"
#include "qt_note_renderer.h"
#include "richtext/note_content.h"
#include "richtext/qt/rich_text_document.h"
#include "verb.h"

namespace qbtool {
namespace {

QImage renderRichText(const qb::Book&, const qb::NoteNode& node, const RenderRequest& request,
                      Problems& problems) {
    const qb::TNoteRecord& note = node.record;
    qb::rich::RichPage page = qb::rich::loadPage(note);
    problems.addOfNote(page.diagnostics, note.NoteId);
    qb::rich::BridgeOptions options;
    options.zoomPercent = request.zoomPercent;
    return qb::rich::renderPage(page, request.size.width(), options);
}

QBTOOL_NOTE_RENDERER(qb::nkRichText, renderRichText);

}  // namespace
}  // namespace qbtool
