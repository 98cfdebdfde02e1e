/*
 * Paints the note markers on demand. Both public functions pass their size to drawNote, which
 * splits the index into a colour and an open or closed state.
 */
#include "display/annotation_icons.h"

#include <QPainter>
#include <array>

#include "display/balloon_rules.h"

namespace qb {
namespace {

constexpr std::array<QRgb, kOpenMarkerOffset> kNoteColours = {
    0xFFF8D848, 0xFF7CC7F0, 0xFF8BD67A, 0xFFF29A9A, 0xFFC9A4EC,
    0xFFF5B36B, 0xFFB0B0B0, 0xFF6FD6C8, 0xFFF0A0D0, 0xFFFFFFFF};

// A sheet with a folded corner; an open note shows lines of text on it.
QImage drawNote(int index, int width, int height) {
    if (index < 0 || index >= kAnnotationIconCount) return {};
    const bool open = index >= kOpenMarkerOffset;
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, and the cut corner is not painted over later.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // At 16 pixels the fold is 5 and the slanted edge runs from (10, 0) to (15, 5); at 10 pixels
    // it is 3, from (6, 0) to (9, 3).
    const int fold = height / 3;
    const QPolygon sheet({{0, 0},
                          {width - 1 - fold, 0},
                          {width - 1, fold},
                          {width - 1, height - 1},
                          {0, height - 1}});
    p.setPen(QColor(0x40, 0x40, 0x40));
    // Index 13 is the open form of note 3 and takes the same colour.
    p.setBrush(QColor::fromRgba(kNoteColours[static_cast<size_t>(index % kOpenMarkerOffset)]));
    p.drawPolygon(sheet);
    p.drawLine(width - 1 - fold, 0, width - 1 - fold, fold);
    p.drawLine(width - 1 - fold, fold, width - 1, fold);
    // The text lines fall at y = 7, 10 and 13 in the large icon and at y = 5 alone in the small
    // one.
    if (open)
        for (int y = fold + 2; y < height - 2; y += 3) p.drawLine(2, y, width - 4, y);
    return image;
}

}  // namespace

QImage ImageListAnnotations(int index) {
    return drawNote(index, 16, 16);
}

QImage ImageListAnnotationsSmall(int index) {
    return drawNote(index, 10, 10);
}

}  // namespace qb
