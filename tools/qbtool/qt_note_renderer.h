#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

#include "book/book.h"
#include "problems.h"

// Qt verbs of qbtool: an application object for widgets drawn off screen, and the
// renderers `qbtool render` picks by note kind. Each kind's renderer lives in a
// qt_verb_render_*.cpp file of its own and registers with QBTOOL_NOTE_RENDERER.
namespace qbtool {

// Creates the one application object, on the offscreen platform unless one is set.
void ensureQtApplication();

// What `qbtool render` was asked for: the page area, and the scale and zoom of
// the kinds that use them.
struct RenderRequest {
    QSize size;
    double scale = 1;
    int zoomPercent = 100;
};

// Draws what the reader shows for `node` as `request` says. Problems the reader
// would report (a picture that does not decode, a drawing read in part) go to
// `problems`, naming the note; the image shows what remains. A null image means
// nothing could be drawn.
using NoteRenderer = QImage (*)(const qb::Book& book, const qb::NoteNode& node,
                                const RenderRequest& request, Problems& problems);

bool registerNoteRenderer(int32_t kind, NoteRenderer renderer);

}  // namespace qbtool

#define QBTOOL_NOTE_RENDERER(kind, fn)                                    \
    static const bool QBTOOL_CONCAT(qbtoolRendererRegistered, __LINE__) = \
        ::qbtool::registerNoteRenderer(kind, fn)
