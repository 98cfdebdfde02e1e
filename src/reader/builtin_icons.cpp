/*
 * Paints the navigator's icons at 16 × 16 and returns them in a vector whose positions are the
 * icon indexes. Every drawing starts from a transparent pixmap, and the index range decides which
 * drawing function is used, so the order of the loop's tests fixes what an index means.
 */
#include "reader/builtin_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace qb {
namespace {

// One colour for each closed notebook, used again for its open twin, so there must be at least
// kOpenNotebookOffset of them. The values have no alpha part, which QColor ignores when it is
// built from a QRgb.
constexpr std::array<QRgb, 8> kNotebookColors{0x3B6FB6, 0xC0392B, 0x2E8B57, 0xD68910,
                                              0x7D3C98, 0x117A8B, 0x6E2C00, 0x5D6D7E};

QPixmap blank() {
    QPixmap p(kNavigatorIconSize, kNavigatorIconSize);
    // A new pixmap's content is undefined until it is filled.
    p.fill(Qt::transparent);
    return p;
}

QPixmap notebook(QColor color, bool open) {
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(color.darker(150));
    if (!open) {
        g.setBrush(color);
        // Coordinates at half pixels put a one-pixel line in the middle of a pixel, which keeps it
        // sharp under antialiasing.
        g.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        g.setPen(Qt::white);
        g.drawLine(QPointF(5, 4.5), QPointF(11, 4.5));
        g.drawLine(QPointF(4.5, 2), QPointF(4.5, 14));
        return p;
    }
    g.setBrush(Qt::white);
    g.drawRect(QRectF(1.5, 3.5, 6, 10));
    g.drawRect(QRectF(8.5, 3.5, 6, 10));
    g.setPen(QPen(color, 2));
    g.drawLine(QPointF(1, 14), QPointF(15, 14));
    g.setPen(color.lighter(120));
    // Gives three lines of writing on both pages, at y = 6, 8 and 10.
    for (double y = 6; y < 12; y += 2) {
        g.drawLine(QPointF(3, y), QPointF(6.5, y));
        g.drawLine(QPointF(10, y), QPointF(13.5, y));
    }
    return p;
}

QPixmap bookmark() {
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath ribbon;
    ribbon.moveTo(4, 1);
    ribbon.lineTo(12, 1);
    ribbon.lineTo(12, 15);
    ribbon.lineTo(8, 11);
    ribbon.lineTo(4, 15);
    ribbon.closeSubpath();
    g.setPen(QColor(0x8B0000));
    g.setBrush(QColor(0xD62828));
    g.drawPath(ribbon);
    return p;
}

// Note icons: a page whose colour and mark vary with the index, so that neighbouring
// indexes look different in the navigator.
QPixmap notePage(int index) {
    // Counts from 0 at index 16. The hue moves on by 37 degrees an index and the mark by one of
    // four: index 17 gives hue 37 and a disc, index 26 gives n = 10, hue 370 % 360 = 10 and a
    // solid block. As 37 and 360 have no common factor, no hue comes twice among the built-in
    // indexes.
    const int n = index - 16;
    const QColor ink = QColor::fromHsv((n * 37) % 360, 160, 170);
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.moveTo(3, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3, 14.5);
    page.closeSubpath();
    g.setPen(QColor(0x606060));
    g.setBrush(Qt::white);
    g.drawPath(page);
    // These two lines draw the fold of the cut-off corner.
    g.drawLine(QPointF(10, 1.5), QPointF(10, 5));
    g.drawLine(QPointF(10, 5), QPointF(13.5, 5));
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    switch (n % 4) {
        case 0:
            for (int y = 7; y <= 12; y += 2) g.drawRect(QRectF(5, y, 6.5, 1));
            break;
        case 1:
            g.drawEllipse(QPointF(8.2, 9.5), 3, 3);
            break;
        case 2:
            g.drawRect(QRectF(5, 7, 6.5, 5.5));
            break;
        default: {
            QPainterPath tri;
            tri.moveTo(8.2, 6.5);
            tri.lineTo(11.5, 12.5);
            tri.lineTo(5, 12.5);
            tri.closeSubpath();
            g.drawPath(tri);
        }
    }
    return p;
}

}  // namespace

std::vector<QIcon> builtinNavigatorIcons() {
    std::vector<QIcon> icons;
    icons.reserve(kBuiltinIconCount);
    for (int i = 0; i < kBuiltinIconCount; ++i) {
        // Index 10 is past the closed notebooks and takes colour 10 - 8 = 2, which makes it the
        // open form of icon 2. The bookmark lies within the note icons' range, so it has to be
        // tested before the last branch.
        if (i < kOpenNotebookOffset)
            icons.emplace_back(notebook(QColor(kNotebookColors[i]), false));
        else if (i < 2 * kOpenNotebookOffset)
            icons.emplace_back(notebook(QColor(kNotebookColors[i - kOpenNotebookOffset]), true));
        else if (i == kBookmarkIcon)
            icons.emplace_back(bookmark());
        else
            icons.emplace_back(notePage(i));
    }
    return icons;
}

}  // namespace qb
