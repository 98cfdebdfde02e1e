// `qbtool render` for doodle and image notes: the image view with the note's picture.
#include "book/note_record.h"
#include "display/image_view.h"
#include "display/picture_note_view.h"
#include "qt_note_renderer.h"
#include "verb.h"

namespace qbtool {
namespace {

QImage renderPicture(const qb::Book&, const qb::NoteNode& node, const RenderRequest& request,
                     Problems& problems) {
    qb::TImgView32 view;
    view.resize(request.size);
    const qb::TNoteRecord& note = node.record;
    if (auto shown = qb::showPictureNote(view, note); !shown)
        problems.add(
            {shown.error().code(), shown.error().detail(), shown.error().offset(), note.NoteId});
    return view.grab().toImage();
}

QBTOOL_NOTE_RENDERER(qb::nkDoodle, renderPicture);
QBTOOL_NOTE_RENDERER(qb::nkImage, renderPicture);

}  // namespace
}  // namespace qbtool
