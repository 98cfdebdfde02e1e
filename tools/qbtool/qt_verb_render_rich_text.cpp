// `qbtool render` for rich-text notes: the page as the bridge lays it out at the page
// width, from the top, at 100 % zoom; what the file held that could not be read goes to
// the problems.
#include <QPainter>

#include "book/note_record.h"
#include "qt_note_renderer.h"
#include "richtext/note_content.h"
#include "richtext/qt/rich_text_document.h"
#include "verb.h"

namespace qbtool {
namespace {

QImage renderRichText(const qb::Book&, const qb::NoteNode& node, QSize size,
                      std::vector<std::string>& problems) {
    qb::rich::RichPage page =
        qb::rich::loadPage(node.record.ContentFormat, node.record.ContentStream, 100);
    for (const auto& d : page.diagnostics)
        problems.push_back("at " + std::to_string(d.offset) + ": " + d.message);
    QImage whole = qb::rich::renderPage(page, size.width());
    QImage shown(size, QImage::Format_ARGB32);
    shown.fill(whole.pixelColor(0, 0));
    QPainter(&shown).drawImage(0, 0, whole);
    return shown;
}

QBTOOL_NOTE_RENDERER(qb::nkRichText, renderRichText);

}  // namespace
}  // namespace qbtool
