#include "drawing/painter/brushes.h"
#include "drawing/painter/drawing_colors.h"

#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "drawing/painter/hatch_patterns.h"

namespace qb::drawing {

namespace {

constexpr int kRectGradientSize = 32;

// Small memo of pictures that are costly to make and come back at every repaint (decoded
// textures, rectangle gradients), keyed by what they are made from.
class PictureMemo {
public:
    template <typename Make>
    QImage get(size_t key, Make&& make) {
        std::lock_guard lock(mutex_);
        auto it = images_.find(key);
        if (it != images_.end()) return it->second;
        if (images_.size() >= kMaxEntries) images_.clear();
        return images_.emplace(key, make()).first->second;
    }

private:
    static constexpr size_t kMaxEntries = 256;
    std::mutex mutex_;
    std::unordered_map<size_t, QImage> images_;
};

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

QImage rectangleGradientImage(Argb centre, Argb edge);

QBrush rectangleGradient(const FillStyle& fill, const QRectF& r) {
    // Colour runs from the centre to the edges along straight rays: the blend depends on
    // the larger of the two relative distances from the centre.
    static PictureMemo memo;
    QImage image = memo.get(size_t{fill.Color} << 32 | fill.GradientColor,
                            [&] { return rectangleGradientImage(fill.Color, fill.GradientColor); });
    QBrush brush(image);
    brush.setTransform(
        QTransform::fromScale(r.width() / kRectGradientSize, r.height() / kRectGradientSize) *
        QTransform::fromTranslate(r.left(), r.top()));
    return brush;
}

QImage rectangleGradientImage(Argb centre, Argb edge) {
    QImage image(kRectGradientSize, kRectGradientSize, QImage::Format_ARGB32);
    const double half = kRectGradientSize / 2.0;
    for (int y = 0; y < kRectGradientSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kRectGradientSize; ++x) {
            double t = std::max(std::abs(x + 0.5 - half), std::abs(y + 0.5 - half)) / half;
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                double a = (centre >> shift) & 0xFF, b = (edge >> shift) & 0xFF;
                pixel |= static_cast<uint32_t>(a + (b - a) * t + 0.5) << shift;
            }
            row[x] = pixel;
        }
    }
    return image;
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
    // Intersecting the paths is much cheaper than a clip on the device, which a raster
    // painter keeps as a mask the size of the picture. Curves are flattened on
    // intersection, so it is done in device pixels to keep them smooth.
    const QTransform& toDevice = painter.worldTransform();
    QPainterPath inside = toDevice.map(area).intersected(toDevice.map(clip));
    painter.fillPath(toDevice.inverted().map(inside), brush);
}

}  // namespace

QColor toQColor(Argb argb) {
    return documentColor(argb);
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
