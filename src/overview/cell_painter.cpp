/*
 * Paints one overview cell in layers: shadow, border, caption band with icon, body with picture,
 * footer, and last the caption and text over them. PaintCell divides the cell's rectangle into
 * bands, and the helpers narrow the areas left for writing: paintIcon moves the caption's left
 * edge and paintPicture returns a smaller text area, so both must run before the text is drawn.
 * Colours go through CellColors, which darkens them in dark mode.
 */
#include "overview/cell_painter.h"

#include <QFontMetrics>

#include "controls/window_palette.h"
#include "overview/cell_shadow.h"
#include "overview/elided_text.h"
#include "overview/outline.h"

namespace qb {
namespace {

constexpr int kMinTitleHeight = 20;
constexpr int kFooterHeight = 20;
constexpr int kIconSize = 16;
constexpr int kIconLeft = 2;
constexpr int kIconIndent = 19;
constexpr int kCaptionPadding = 2;
constexpr int kBodyPadding = 3;
constexpr int kPictureGap = 3;
constexpr int kVisibilityMargin = 4;

QColor argbColor(uint32_t argb) {
    return QColor::fromRgba(argb);
}

// The cell's colours as they are painted: as the book stores them or dark, with text
// made readable on the band it is drawn on.
struct CellColors {
    ReadingColors reading;
    QColor fill(uint32_t argb) const {
        const QColor c = argbColor(argb);
        return reading.dark ? darkBackgroundColor(c) : c;
    }
    // Measured against the fill as painted, not as stored, because in dark mode the band behind
    // the text has changed colour too.
    QColor text(const QColor& color, uint32_t backgroundArgb) const {
        return reading.dark ? readableOn(darkReadingColor(color), fill(backgroundArgb)) : color;
    }
};

// Corners as the rectangle's edges give them: right and bottom lie just outside.
bool anyCornerInside(const QRect& r, const QRect& buffer) {
    // QRect::right() and bottom() name the last pixel inside, so the edges are added up here: left
    // 10 and width 5 give 15, not 14.
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    for (QPoint corner : {QPoint(r.left(), r.top()), QPoint(right, r.top()),
                          QPoint(r.left(), bottom), QPoint(right, bottom)})
        if (buffer.contains(corner)) return true;
    return false;
}

void paintShadow(QPainter& painter, TmmObjectBase& cell, const QRect& cellRect) {
    // ShadowBuilt is kept apart from the bitmap because a null bitmap is also a result; testing
    // the bitmap alone would build it again at each painting. The stored shadow is reused until
    // the flag is cleared.
    if (!cell.ShadowBuilt) {
        cell.ShadowBitmap = buildCellShadow(cell);
        cell.ShadowBuilt = true;
    }
    if (cell.ShadowBitmap.isNull()) return;
    painter.save();
    painter.setOpacity(std::clamp(cell.ShadowOpacity, 0, 255) / 255.0);
    painter.drawImage(cellRect.topLeft() + QPoint(cell.ShadowOffsetX - kShadowMargin,
                                                  cell.ShadowOffsetY - kShadowMargin),
                      cell.ShadowBitmap);
    painter.restore();
}

bool hasIcon(const TmmObjectBase& cell) {
    // Only -1 means no icon. Another index outside the list draws nothing but still indents the
    // caption, and cellCaptionIsCut reckons with the same indent.
    return cell.Images && cell.ImageIndex != -1;
}

void paintIcon(QPainter& painter, const TmmObjectBase& cell, const QRect& band, int titleHeight,
               QRect& captionRect) {
    if (!hasIcon(cell)) return;
    // Taken from the icon at the size it shows on screen, so that a zoomed icon stays sharp.
    const QSize shown = QSize(kIconSize, kIconSize) * painter.transform().m11();
    if (cell.ImageIndex >= 0 && static_cast<size_t>(cell.ImageIndex) < cell.Images->size())
        painter.drawPixmap(QRect(band.left() + kIconLeft,
                                 band.top() + (titleHeight - kIconSize) / 2, kIconSize, kIconSize),
                           (*cell.Images)[static_cast<size_t>(cell.ImageIndex)].pixmap(shown));
    captionRect.setLeft(captionRect.left() + kIconIndent);
}

// Draws the picture into the body and returns the body's text area without the part
// the picture keeps for itself.
QRect paintPicture(QPainter& painter, const TmmObjectBase& cell, const QImage& picture,
                   const QRect& body, QRect textArea) {
    const QRect clip = body.adjusted(kBodyPadding, kBodyPadding, -kBodyPadding, -kBodyPadding);
    const int centredX = body.left() + (body.width() - picture.width()) / 2;
    painter.save();
    // The comparison relies on the order of the enum: positions up to ppBottom keep the padding
    // free, later ones may use the whole body. IntersectClip preserves a clip the painter already
    // has.
    painter.setClipRect(cell.PicturePosition <= ppBottom ? clip : body, Qt::IntersectClip);
    switch (cell.PicturePosition) {
        case ppLeft:
            painter.drawImage(clip.topLeft(), picture);
            // A picture 40 wide moves the text 43 to the right. The full size counts even if the
            // clip cuts the picture.
            textArea.setLeft(textArea.left() + picture.width() + kPictureGap);
            break;
        case ppRight:
            // With the clip at 10 and 100 wide, a picture of 40 starts at 70 and ends on the
            // clip's last pixel, 109.
            painter.drawImage(QPoint(clip.left() + clip.width() - picture.width(), clip.top()),
                              picture);
            textArea.setRight(textArea.right() - picture.width() - kPictureGap);
            break;
        case ppTop:
            painter.drawImage(QPoint(centredX, clip.top()), picture);
            textArea.setTop(textArea.top() + picture.height() + kPictureGap);
            break;
        case ppBottom:
            painter.drawImage(QPoint(centredX, clip.top() + clip.height() - picture.height()),
                              picture);
            textArea.setBottom(textArea.bottom() - picture.height() - kPictureGap);
            break;
        case ppTiled: {
            QBrush tiles(picture);
            // A brush pattern starts at the painter's origin unless moved; the translation ties
            // the tiles to the body, so they scroll with the cell.
            tiles.setTransform(QTransform::fromTranslate(body.left(), body.top()));
            painter.fillRect(body, tiles);
            break;
        }
        case ppCentered:
            painter.drawImage(QPoint(centredX, body.top() + (body.height() - picture.height()) / 2),
                              picture);
            break;
        case ppStretched:
            painter.drawImage(clip, picture);
            break;
        default:
            break;
    }
    painter.restore();
    return textArea;
}

}  // namespace

int cellTitleHeight(const TmmObjectBase& cell, QPaintDevice* device) {
    if (!cell.ShowCaption) return 0;
    return std::max(kMinTitleHeight, QFontMetrics(cell.CaptionFont.font, device).height());
}

bool cellCaptionIsCut(const TmmObjectBase& cell, QPaintDevice* device) {
    if (!cell.ShowCaption) return false;
    // The room PaintCell leaves for the caption: a cell 200 wide with an icon has 200 - 4 - 19 =
    // 177. A caption of exactly that width is not cut.
    const int width = cell.rect().width() - 2 * kCaptionPadding - (hasIcon(cell) ? kIconIndent : 0);
    const QString caption = QString(cell.Caption).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QFontMetrics(cell.CaptionFont.font, device).horizontalAdvance(caption) > width;
}

void PaintCell(QPainter& painter, const QRect& buffer, QPoint scroll, TmmObjectBase& cell,
               ReadingColors reading) {
    const CellColors colors{reading};
    const int titleHeight = cellTitleHeight(cell, painter.device());
    const QRect cellRect = cell.rect().translated(-scroll);
    // Leaves before anything is painted, so a shadow is not built for a cell skipped here. The
    // margin lets a cell lying just outside the buffer through, since its border and shadow can
    // reach in.
    if (!anyCornerInside(cellRect.adjusted(-kVisibilityMargin, -kVisibilityMargin,
                                           kVisibilityMargin, kVisibilityMargin),
                         buffer))
        return;
    const int footerHeight = cell.ShowFooter ? kFooterHeight : 0;
    const QRect band(cellRect.left(), cellRect.top(), cellRect.width(), titleHeight);
    // A cell 100 high with a title of 20 and a footer keeps 60 for the body. Without a caption
    // titleHeight is 0 and the body starts at the cell's top.
    const QRect body(cellRect.left(), cellRect.top() + titleHeight, cellRect.width(),
                     cellRect.height() - titleHeight - footerHeight);
    const QRect footer(cellRect.left(), cellRect.top() + cellRect.height() - footerHeight,
                       cellRect.width(), footerHeight);

    if (cell.ShowShadow) paintShadow(painter, cell, cellRect);
    if (cell.ShowBorder) {
        QRect ring = cellRect;
        for (int i = 0; i < cell.BorderWidth; ++i) {
            // The ring grows before it is drawn, so the border lies wholly outside the cell: a
            // width of 2 paints the rings 1 and 2 pixels out.
            ring.adjust(-1, -1, 1, 1);
            outlineRect(painter, ring, colors.fill(cell.BorderColor));
        }
    }
    QRect captionRect = band.adjusted(kCaptionPadding, 0, -kCaptionPadding, 0);
    if (cell.ShowCaption) {
        painter.fillRect(band, colors.fill(cell.CaptionColor));
        paintIcon(painter, cell, band, titleHeight, captionRect);
    }
    painter.fillRect(body, colors.fill(cell.BodyColor));
    QRect textArea = body.adjusted(kBodyPadding, kBodyPadding, -kBodyPadding, -kBodyPadding);
    // Comes after the body's fill, which would cover the picture, and before the text, which needs
    // the narrowed area.
    if (cell.HasPicture && !cell.Picture.isNull())
        textArea = paintPicture(painter, cell,
                                reading.dimPictures ? dimmedPicture(cell.Picture) : cell.Picture,
                                body, textArea);
    if (cell.ShowFooter) painter.fillRect(footer, colors.fill(cell.FooterColor));
    if (cell.ShowCaption) {
        painter.setFont(cell.CaptionFont.font);
        painter.setPen(colors.text(cell.CaptionFont.color, cell.CaptionColor));
        drawElidedLine(painter, captionRect, cell.Caption);
    }
    if (cell.ShowText) {
        painter.setFont(cell.TextFont.font);
        painter.setPen(colors.text(cell.TextFont.color, cell.BodyColor));
        drawWrappedElided(painter, textArea, cell.Text);
    }
}

}  // namespace qb
