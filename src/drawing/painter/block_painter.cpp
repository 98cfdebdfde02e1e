/*
 * Paints a block document through QPainter, onto a given painter or into a new image.
 * renderDocument sizes the image, then paintDocument lays down white paper, scales the painter to
 * document units and walks the block tree. Each block is drawn in its own frame inside its
 * parent's, from the Figure that figureOf works out. unitsPerPixel, the inverse of the scale, is
 * handed down unchanged to the fills.
 */
#include "drawing/painter/block_painter.h"

#include <cmath>

#include "drawing/figure.h"
#include "drawing/painter/brushes.h"
#include "drawing/painter/drawing_colors.h"
#include "drawing/painter/strokes.h"
#include "drawing/painter/text_path.h"
#include "drawing/units.h"
#include "pictures/metafile_decoder.h"

namespace qb::drawing {

namespace {

QRectF toQRect(const RectF& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

QPainterPath toPainterPath(const std::vector<PathElement>& elements) {
    QPainterPath path;
    for (const auto& e : elements) {
        auto p = [&](int i) { return QPointF(e.points[i].x, e.points[i].y); };
        switch (e.op) {
            case PathElement::MoveTo:
                path.moveTo(p(0));
                break;
            case PathElement::LineTo:
                path.lineTo(p(0));
                break;
            case PathElement::CubicTo:
                path.cubicTo(p(0), p(1), p(2));
                break;
            case PathElement::Close:
                path.closeSubpath();
                break;
        }
    }
    return path;
}

// Qt's own image formats are tried first and the metafile decoder only when they fail. Data that
// neither can read paints nothing.
void paintPicture(QPainter& painter, const Block& block, const QRectF& area) {
    const auto& bytes = block.blockClass() == BlockClass::Image
                            ? static_cast<const ImageBlock&>(block).Picture
                            : static_cast<const MetaImageBlock&>(block).ImageData;
    QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    // A metafile is drawn at the size it takes on the device, so that it stays sharp, but
    // no larger than a screen, so that a deep zoom does not run into the picture limits.
    if (image.isNull()) {
        QSize device = painter.transform().mapRect(area).size().toSize().boundedTo({4096, 4096});
        auto metafile = decodeMetafile(bytes, device);
        if (metafile.ok()) image = std::move(metafile).value();
    }
    if (image.isNull()) return;
    // Saved and restored so that the dimmed opacity does not carry over to the blocks painted
    // next.
    painter.save();
    if (drawingColors().dimPictures) painter.setOpacity(kDimmedPictureOpacity);
    painter.drawImage(area, image);
    painter.restore();
}

void paintShape(QPainter& painter, const Block& block, double unitsPerPixel) {
    Figure figure = figureOf(block);
    QPainterPath path;
    switch (figure.kind) {
        case Figure::None:
            return;
        case Figure::Picture:
            paintPicture(painter, block, toQRect(figure.rect));
            return;
        case Figure::Rectangle:
            path.addRect(toQRect(figure.rect).normalized());
            break;
        case Figure::Ellipse:
            path.addEllipse(toQRect(figure.rect).normalized());
            break;
        case Figure::Path:
            path = toPainterPath(figure.path);
            break;
        case Figure::Text:
            path = textPath(static_cast<const TextBlock&>(block));
            break;
    }
    // The fill goes first so that the outline lies on top of it.
    if (figure.filled)
        fillArea(painter, path, block.Fill, toQRect(figure.brushRect), unitsPerPixel);
    // Only unfilled paths, such as lines and polylines, have free ends; strokeFigure is told so.
    bool open = figure.kind == Figure::Path && !figure.filled;
    strokeFigure(painter, path, block.Stroke, open);
}

}  // namespace

void paintBlock(QPainter& painter, const Block& block, double unitsPerPixel) {
    painter.save();
    // Moving before rotating turns the block about its own top left point. Children are painted
    // before the restore, so they inherit both steps and their positions are relative to this
    // block.
    painter.translate(block.Left, block.Top);
    painter.rotate(block.Angle);
    paintShape(painter, block, unitsPerPixel);
    const auto& children = block.children();
    // A text block that is the first child is painted last, above its siblings: text, A, B is
    // drawn as A, B, text. Text blocks at other positions keep their order.
    bool captionFirst =
        !children.empty() && children.front()->blockClass() == BlockClass::TextBlock;
    for (size_t i = captionFirst ? 1 : 0; i < children.size(); ++i)
        paintBlock(painter, *children[i], unitsPerPixel);
    if (captionFirst) paintBlock(painter, *children.front(), unitsPerPixel);
    painter.restore();
}

void paintRoot(QPainter& painter, const Root& root, double unitsPerPixel) {
    for (const auto& child : root.children()) paintBlock(painter, *child, unitsPerPixel);
}

double pixelsPerUnit(UnitType unit, double scale) {
    return kScreenDpi * inchesPerUnit(unit) * scale;
}

QSize renderedSize(const BlockDocument& document, double scale) {
    const double ppu = pixelsPerUnit(document.unitType(), scale);
    const double width = std::ceil(document.Paper.Width * ppu);
    const double height = std::ceil(document.Paper.Height * ppu);
    // Written as a negated condition so that NaN also ends in the empty size. The range is checked
    // while the values are still doubles, because converting one too large for int is undefined.
    if (!(width >= 1 && height >= 1 && width <= kMaxRenderSide && height <= kMaxRenderSide))
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

void paintDocument(QPainter& painter, const BlockDocument& document, double scale) {
    const double ppu = pixelsPerUnit(document.unitType(), scale);
    painter.save();
    // Filled before scaling, in pixels, and rounded up as in renderedSize, so a partly covered
    // last row or column is white too.
    painter.fillRect(
        QRectF(0, 0, std::ceil(document.Paper.Width * ppu), std::ceil(document.Paper.Height * ppu)),
        Qt::white);
    painter.scale(ppu, ppu);
    paintRoot(painter, document.root(), 1 / ppu);
    painter.restore();
}

QImage renderDocument(const BlockDocument& document, double scale) {
    const QSize size = renderedSize(document, scale);
    // The empty size is the sign of paper too small or too large to render, and a null image is
    // returned for it.
    if (size.isEmpty()) return {};
    // A new QImage has undefined contents; the white fill in paintDocument sets every pixel.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintDocument(painter, document, scale);
    return image;
}

}  // namespace qb::drawing
