#pragma once

#include <QImage>
#include <QSize>
#include <optional>

#include "book/book.h"
#include "problems.h"

// Qt verbs of qbtool: an application object for widgets drawn off screen, and the note
// drawn as the reader shows it for `qbtool render`.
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

// Reads `node` and draws what the reader shows for it as `request` says. What the
// reading met (a picture that does not decode, a drawing read in part) goes to
// `problems`, naming the note; the image shows what remains. A null image means nothing
// could be drawn; nothing at all, that the note's kind shows no content.
std::optional<QImage> renderNote(const qb::Book& book, const qb::NoteNode& node,
                                 const RenderRequest& request, Problems& problems);

}  // namespace qbtool
