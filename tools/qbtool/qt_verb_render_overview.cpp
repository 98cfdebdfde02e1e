// `qbtool render` for notebooks: the overview of the notebook's child notes.
#include "book/note_record.h"
#include "core/code_page.h"
#include "overview/mindscape.h"
#include "overview/notebook_overview.h"
#include "qt_note_renderer.h"
#include "verb.h"

namespace qbtool {
namespace {

// The widget takes the requested size before it is filled and grabbed, so the overview is laid out
// for that area. The request's scale and zoom are not used.
QImage renderOverview(const qb::Book& book, const qb::NoteNode& node, const RenderRequest& request,
                      Problems& problems) {
    qb::TMindscape overview;
    overview.ReadOnly = true;
    overview.resize(request.size);
    qb::OverviewFillContext context;
    // QFont does not accept a point size of zero or less, so a stored size of 0 is raised to 1.
    context.navigatorFont = QFont(QString::fromStdString(qb::ansiToUtf8(book.navigatorFont.Name)),
                                  std::max(1, book.navigatorFont.Size));
    context.windowColor = overview.palette().color(QPalette::Base);
    qb::Diagnostics background;
    qb::fillOverview(overview, node, context, background);
    problems.add(background);
    return overview.grab().toImage();
}

QBTOOL_NOTE_RENDERER(qb::nkNotebook, renderOverview);

}  // namespace
}  // namespace qbtool
