/*
 * Turns each resolved drawing record into QPainter calls. Shapes and bitmaps are drawn in logical
 * coordinates under a transform built from the record's own state, so a window changed midway
 * through the file takes effect at the next figure. Text instead maps only its reference point and
 * is drawn in the painter's original coordinates. Each drawing method saves the painter and
 * restores it before returning, so no setting leaks into the next record.
 */
#include "pictures/wmf_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/code_page.h"
#include "core/color_ref.h"

namespace qb {
namespace {

constexpr int kNullPen = 5;
constexpr int kNullBrush = 1;
constexpr int kHatchedBrush = 2;
// Centre contains the bit of right, and baseline that of bottom, so the larger value has to be
// tested first and in full.
constexpr int kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;

QColor colour(uint32_t value) {
    const RgbBytes c = unpackColorRef(value);
    return QColor(c.red, c.green, c.blue);
}

QPointF point(WmfPoint p) {
    return QPointF(p.x, p.y);
}

// Normalized because a file may give the corners in either order.
QRectF rect(const WmfRect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
}

QPen pen(const WmfPen& p) {
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                               Qt::SolidLine};
    // The style sits in the low four bits, with cap and join flags above: 0x0101 is still a dashed
    // pen. Values without an entry in the table draw solid.
    int style = p.style & 0x0F;
    QPen out(colour(p.color));
    out.setStyle(style < 7 ? kStyles[style] : Qt::SolidLine);
    // Width 0 is one device pixel whatever the mapping.
    out.setCosmetic(p.width <= 0);
    // Positive widths are logical units and grow with the mapping.
    out.setWidthF(std::max(p.width, 1));
    return out;
}

// Falls back step by step: an unknown hatch number or a pattern that does not decode ends as a
// flat brush in `b.color`. A pattern is recognised by its data, not by the style number.
QBrush brush(const WmfBrush& b) {
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                  Qt::FDiagPattern, Qt::BDiagPattern,
                                                  Qt::CrossPattern, Qt::DiagCrossPattern};
    if (b.style == kNullBrush) return Qt::NoBrush;
    if (b.style == kHatchedBrush && b.hatch >= 0 && b.hatch < 6)
        return QBrush(colour(b.color), kHatches[b.hatch]);
    if (!b.pattern.empty()) {
        QImage pattern =
            QImage::fromData(b.pattern.data(), static_cast<int>(b.pattern.size()), "BMP");
        if (!pattern.isNull()) return QBrush(pattern);
    }
    return QBrush(colour(b.color));
}

// `scale` is device pixels per logical unit: height 12 at scale 2.5 gives 30 pixels. The clamp
// keeps the size at 1 or more, as Qt needs a positive one.
QFont font(const WmfFont& f, double scale) {
    QFont out(QString::fromStdU16String(decodeCodePage(f.face, codePageOfCharset(f.charset))));
    out.setPixelSize(
        std::clamp(static_cast<int>(std::lround(std::abs(f.height) * scale)), 1, 4096));
    // Height 0 asks for a default size; the clamp above would have left it at 1 pixel.
    if (f.height == 0) out.setPixelSize(12);
    out.setWeight(static_cast<QFont::Weight>(f.weight > 0 ? std::clamp(f.weight, 100, 900) : 400));
    out.setItalic(f.italic);
    out.setUnderline(f.underline);
    out.setStrikeOut(f.strikeOut);
    return out;
}

// Where the text starts, from its reference point and the alignment flags.
QPointF textOrigin(int align, const QFontMetricsF& metrics, double width) {
    double x = (align & kTaCenter) == kTaCenter ? -width / 2 : (align & kTaRight) ? -width : 0;
    double y = (align & kTaBaseline) == kTaBaseline ? 0
               : (align & kTaBottom)                ? -metrics.descent()
                                                    : metrics.ascent();
    return QPointF(x, y);
}

}  // namespace

WmfPainter::WmfPainter(QPainter& painter, const WmfRect& frame, const QRectF& target)
    : painter_(painter), frame_(frame), target_(target) {}

// Scales each axis on its own, then shifts the origin onto the target's corner. With origin x 100,
// extent 200 and a target 400 wide at 0, the scale is 2 and the shift -200, so 100 maps to 0 and
// 300 to 400. A negative extent mirrors its axis; an extent of 0 is replaced by 1 to avoid
// dividing by it.
QTransform WmfPainter::toDevice(const WmfState& state) const {
    WmfPoint origin{frame_.left, frame_.top};
    WmfPoint extent{frame_.right - frame_.left, frame_.bottom - frame_.top};
    if (state.hasWindow) origin = state.windowOrigin, extent = state.windowExtent;
    double sx = target_.width() / (extent.x ? extent.x : 1);
    double sy = target_.height() / (extent.y ? extent.y : 1);
    return QTransform(sx, 0, 0, sy, target_.left() - origin.x * sx, target_.top() - origin.y * sy);
}

// Every call must be matched by a `restore()`. The transform is combined with the painter's
// present one, so `target_` is in the coordinates the caller set up.
void WmfPainter::begin(const WmfState& state) {
    painter_.save();
    painter_.setTransform(toDevice(state), true);
    painter_.setPen(pen(state.pen));
    painter_.setBrush(brush(state.brush));
}

void WmfPainter::polygons(const WmfState& state, const std::vector<std::vector<WmfPoint>>& rings) {
    // All rings share one path so that the fill rule can see overlaps; drawn one by one, holes
    // would be filled in.
    QPainterPath path;
    path.setFillRule(state.windingFill ? Qt::WindingFill : Qt::OddEvenFill);
    for (const auto& ring : rings) {
        // `front()` needs at least one point.
        if (ring.empty()) continue;
        path.moveTo(point(ring.front()));
        for (WmfPoint p : ring) path.lineTo(point(p));
        path.closeSubpath();
    }
    begin(state);
    painter_.drawPath(path);
    painter_.restore();
}

void WmfPainter::polyline(const WmfState& state, const std::vector<WmfPoint>& points) {
    QPolygonF line;
    for (WmfPoint p : points) line << point(p);
    begin(state);
    painter_.drawPolyline(line);
    painter_.restore();
}

void WmfPainter::rectangle(const WmfState& state, const WmfRect& box, WmfPoint corner) {
    begin(state);
    // `corner` holds full diameters while Qt takes radii: (20, 10) gives 10 and 5. One zero side
    // is enough for square corners.
    if (corner.x == 0 || corner.y == 0)
        painter_.drawRect(rect(box));
    else
        painter_.drawRoundedRect(rect(box), std::abs(corner.x) / 2.0, std::abs(corner.y) / 2.0);
    painter_.restore();
}

void WmfPainter::ellipse(const WmfState& state, const WmfRect& box) {
    begin(state);
    painter_.drawEllipse(rect(box));
    painter_.restore();
}

void WmfPainter::text(const WmfState& state, WmfPoint at, const std::u16string& text,
                      const WmfRect* opaqueBox) {
    // Text is laid out in device pixels so that a mapping that turns the y axis round
    // does not turn the letters upside down.
    QTransform device = toDevice(state);
    painter_.save();
    // Filled before the painter is moved and turned, so the box stays upright even when the text
    // is slanted.
    if (opaqueBox)
        painter_.fillRect(device.mapRect(rect(*opaqueBox)), colour(state.backgroundColor));
    // The vertical scale sets the letter size; its sign is dropped because a mirrored axis makes
    // it negative.
    QFont f = font(state.font, std::abs(device.m22()));
    QFontMetricsF metrics(f);
    QString shown = QString::fromStdU16String(text);
    double width = metrics.horizontalAdvance(shown);
    // From here the reference point is (0, 0), and alignment offsets run along the turned
    // baseline.
    painter_.translate(device.map(point(at)));
    // Escapement counts counter-clockwise and Qt turns clockwise, hence the minus: 900 tenths
    // become -90 degrees.
    painter_.rotate(-state.font.escapement / 10.0);
    QPointF origin = textOrigin(state.textAlign, metrics, width);
    // With a box given, that box serves as the background and the text's own extent is not filled.
    if (state.opaqueBackground && !opaqueBox)
        painter_.fillRect(
            QRectF(origin.x(), origin.y() - metrics.ascent(), width, metrics.height()),
            colour(state.backgroundColor));
    painter_.setFont(f);
    painter_.setPen(colour(state.textColor));
    painter_.drawText(origin, shown);
    painter_.restore();
}

void WmfPainter::bitmap(const WmfState& state, const WmfRect& target, const WmfRect& source,
                        const std::vector<uint8_t>& bmpFile) {
    QImage image = QImage::fromData(bmpFile.data(), static_cast<int>(bmpFile.size()), "BMP");
    // Leaves before `begin()`, so the painter's saved states stay balanced; a bitmap that cannot
    // be decoded draws nothing.
    if (image.isNull()) return;
    begin(state);
    painter_.drawImage(rect(target), image, rect(source));
    painter_.restore();
}

}  // namespace qb
