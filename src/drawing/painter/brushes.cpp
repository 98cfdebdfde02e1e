#include "drawing/painter/brushes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/painter/hatch_patterns.h"

namespace qb::drawing {

namespace {

constexpr int kRectGradientSize = 64;

QBrush deviceTiledBrush(const QPainter& painter, const QImage& tile) {
    // Hatches are device-pixel patterns: undo the world transform for the brush.
    QBrush brush(tile);
    brush.setTransform(painter.worldTransform().inverted());
    return brush;
}

QBrush linearGradient(const FillStyle& fill, const QRectF& r) {
    // The angle is not scaled with the rectangle: the gradient runs along the angle and
    // spans the rectangle's projection on that direction, then repeats.
    double radians = fill.GradientAngle * std::numbers::pi / 180.0;
    QPointF d(std::cos(radians), std::sin(radians));
    QPointF c = r.center();
    double low = 0, high = 0;
    for (QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        double projection = QPointF::dotProduct(corner - c, d);
        low = std::min(low, projection);
        high = std::max(high, projection);
    }
    QLinearGradient g(c + d * low, c + d * high);
    g.setColorAt(0, toQColor(fill.Color));
    g.setColorAt(1, toQColor(fill.GradientColor));
    g.setSpread(QGradient::RepeatSpread);
    return QBrush(g);
}

QBrush ellipseGradient(const FillStyle& fill, const QRectF& r) {
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, toQColor(fill.Color));
    g.setColorAt(1, toQColor(fill.GradientColor));
    QBrush brush(g);
    brush.setTransform(
        QTransform(r.width() / 2, 0, 0, r.height() / 2, r.center().x(), r.center().y()));
    return brush;
}

QBrush rectangleGradient(const FillStyle& fill, const QRectF& r) {
    // Colour runs from the centre to the edges along straight rays: the blend depends on
    // the larger of the two relative distances from the centre.
    QImage image(kRectGradientSize, kRectGradientSize, QImage::Format_ARGB32);
    QColor centre = toQColor(fill.Color), edge = toQColor(fill.GradientColor);
    double half = kRectGradientSize / 2.0;
    for (int y = 0; y < kRectGradientSize; ++y) {
        for (int x = 0; x < kRectGradientSize; ++x) {
            double t = std::max(std::abs(x + 0.5 - half), std::abs(y + 0.5 - half)) / half;
            auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
            image.setPixelColor(
                x, y,
                QColor(mix(centre.red(), edge.red()), mix(centre.green(), edge.green()),
                       mix(centre.blue(), edge.blue()), mix(centre.alpha(), edge.alpha())));
        }
    }
    QBrush brush(image);
    brush.setTransform(
        QTransform::fromScale(r.width() / kRectGradientSize, r.height() / kRectGradientSize) *
        QTransform::fromTranslate(r.left(), r.top()));
    return brush;
}

QImage wrappedTexture(const QImage& image, TextureWrapModeType wrap) {
    bool flipX = wrap == TextureWrapModeType::TexWrapModeTileFlipX ||
                 wrap == TextureWrapModeType::TexWrapModeTileFlipXY;
    bool flipY = wrap == TextureWrapModeType::TexWrapModeTileFlipY ||
                 wrap == TextureWrapModeType::TexWrapModeTileFlipXY;
    if (!flipX && !flipY) return image;
    // A tile and its mirror images side by side repeat as the flipping modes do.
    QImage tile(image.width() * (flipX ? 2 : 1), image.height() * (flipY ? 2 : 1),
                QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tile);
    p.drawImage(0, 0, image);
    if (flipX) p.drawImage(image.width(), 0, image.mirrored(true, false));
    if (flipY) p.drawImage(0, image.height(), image.mirrored(false, true));
    if (flipX && flipY) p.drawImage(image.width(), image.height(), image.mirrored(true, true));
    return tile;
}

void fillTexture(QPainter& painter, const QPainterPath& area, const FillStyle& fill,
                 double unitsPerPixel) {
    QImage image =
        QImage::fromData(fill.Texture.data(), static_cast<int>(fill.Texture.size()), "BMP");
    if (image.isNull()) return;
    // Texture pixels are screen pixels at zoom 1, under the stored matrix.
    QTransform matrix = QTransform::fromScale(unitsPerPixel, unitsPerPixel) *
                        QTransform(fill.TextureScaleX, fill.TextureShearX, fill.TextureShearY,
                                   fill.TextureScaleY, fill.TextureOffsetX, fill.TextureOffsetY);
    QBrush brush(wrappedTexture(image, fill.TextureWrapStyle));
    brush.setTransform(matrix);
    painter.save();
    if (fill.TextureWrapStyle == TextureWrapModeType::TexWrapModeClamp) {
        QPainterPath once;
        once.addPolygon(matrix.map(QPolygonF(QRectF(image.rect()))));
        painter.setClipPath(once, Qt::IntersectClip);
    }
    painter.fillPath(area, brush);
    painter.restore();
}

void fillClipped(QPainter& painter, const QPainterPath& area, const QPainterPath& clip,
                 const QBrush& brush) {
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillPath(area, brush);
    painter.restore();
}

}  // namespace

QColor toQColor(Argb argb) {
    return QColor::fromRgba(argb);
}

void fillArea(QPainter& painter, const QPainterPath& area, const FillStyle& fill,
              const QRectF& brushRect, double unitsPerPixel) {
    switch (fill.Style) {
        case FillStyleType::FillSolid:
            painter.fillPath(area, toQColor(fill.Color));
            break;
        case FillStyleType::FillPattern:
            painter.fillPath(area, deviceTiledBrush(painter, hatchImage(fill.Pattern,
                                                                        toQColor(fill.PatternColor),
                                                                        toQColor(fill.Color))));
            break;
        case FillStyleType::FillLinearGradient:
            painter.fillPath(area, linearGradient(fill, brushRect));
            break;
        case FillStyleType::FillPathGradient: {
            QPainterPath ellipse;
            ellipse.addEllipse(brushRect);
            fillClipped(painter, area, ellipse, ellipseGradient(fill, brushRect));
            break;
        }
        case FillStyleType::FillPathGradientRect: {
            QPainterPath rect;
            rect.addRect(brushRect);
            fillClipped(painter, area, rect, rectangleGradient(fill, brushRect));
            break;
        }
        case FillStyleType::FillTexture:
            fillTexture(painter, area, fill, unitsPerPixel);
            break;
        case FillStyleType::FillNone:
            break;
    }
}

}  // namespace qb::drawing
