/*
 * Paints the block viewer in two stages: renderBackBuffer draws desk, paper, grid and blocks into
 * buffer_, then paintEvent copies the part beside the rulers to the screen and paintRulers draws
 * the rulers straight onto it. paintEvent sets rulerStep_ before either runs, because the
 * automatic grid and the rulers both divide the page by it and so stay aligned. Positions go from
 * document units to device pixels through DocToDevice, except for the blocks, which are painted
 * under a painter transform.
 */
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "drawing/painter/block_painter.h"
#include "drawing/painter/drawing_colors.h"
#include "drawing/viewer/block_viewer.h"

namespace qb::drawing {

namespace {

const QColor kDesk(0x70, 0x70, 0x70);
const QColor kShadow(0x20, 0x20, 0x20);
// The paper and its grid follow the drawing's colours (dark when the drawing is).
constexpr Argb kPaper = 0xFFFFFFFF;
constexpr Argb kGridMajor = 0xFFDDDDDD;
constexpr Argb kGridMinor = 0xFFEEEEEE;
constexpr Argb kGridDot = 0xFFBBBBBB;
// The shared control theme's ruler colours.
const QColor kRulerFace(0xF0, 0xF0, 0xF0);
const QColor kRulerBorder(0x80, 0x80, 0x80);
constexpr int kShadowPixels = 3;
// A fixed grid is drawn only when both spacings are more than this on screen: at 0.5 pixels per
// unit, a spacing of 6 gives 3 and draws no dots. The test also keeps a zero spacing out of the
// dot loops, which would never end.
constexpr int kMinDotSpacingPixels = 3;

}  // namespace

void TBlockViewer::renderBackBuffer(const std::optional<QRegion>& clip) {
    UpdateLayout();
    ++renderCount_;
    QPainter p(&buffer_);
    if (clip) p.setClipRegion(*clip);
    double paperW = document_->Paper.Width;
    double paperH = document_->Paper.Height;
    QRectF page(DocToDevice(0, 0), DocToDevice(paperW, paperH));
    bool onDesk = viewKind_ == TViewKind::vkPage;
    if (onDesk) {
        p.fillRect(buffer_.rect(), kDesk);
        // The right strip starts lower by the shadow's width and runs as far below the page, so it
        // also fills the corner where it meets the bottom strip.
        p.fillRect(QRectF(page.right(), page.top() + kShadowPixels, kShadowPixels, page.height()),
                   kShadow);
        p.fillRect(QRectF(page.left() + kShadowPixels, page.bottom(), page.width() - kShadowPixels,
                          kShadowPixels),
                   kShadow);
        p.fillRect(page, documentColor(kPaper));
    } else {
        p.fillRect(buffer_.rect(), documentColor(kPaper));
    }
    if (showGrid_) {
        // The grid covers the paper on the desk, the visible area on a blank canvas.
        QRectF area = onDesk
                          ? QRectF(0, 0, paperW, paperH)
                          : QRectF(scrollX_, scrollY_, layout_.visibleWidth, layout_.visibleHeight);
        if (gridKind_ == TGridKind::gkAuto) {
            // Four grid lines to a ruler step: a step of 50 puts them 12.5 apart, with every
            // fourth, at 0, 50 and 100, in the major colour. Multiplying k by q, not adding q
            // repeatedly, keeps rounding errors from building up.
            double q = rulerStep_ / 4.0;
            for (int k = static_cast<int>(std::floor(area.left() / q)); k * q <= area.right();
                 ++k) {
                p.setPen(documentColor(k % 4 == 0 ? kGridMajor : kGridMinor));
                p.drawLine(DocToDevice(k * q, area.top()), DocToDevice(k * q, area.bottom()));
            }
            for (int k = static_cast<int>(std::floor(area.top() / q)); k * q <= area.bottom();
                 ++k) {
                p.setPen(documentColor(k % 4 == 0 ? kGridMajor : kGridMinor));
                p.drawLine(DocToDevice(area.left(), k * q), DocToDevice(area.right(), k * q));
            }
        } else if (gridH_ * pixelsPerUnit() > kMinDotSpacingPixels &&
                   gridV_ * pixelsPerUnit() > kMinDotSpacingPixels) {
            double right = onDesk ? paperW : layout_.canvasWidth;
            for (double x = gridH_; x <= right; x += gridH_)
                for (double y = gridV_; y <= paperH; y += gridV_)
                    p.fillRect(QRectF(DocToDevice(x, y), QSizeF(1, 1)), documentColor(kGridDot));
        }
    }
    if (onDesk) {
        p.setPen(Qt::black);
        // One pixel less on the right and bottom, because the pen would otherwise draw those edges
        // just outside the paper.
        p.drawRect(page.adjusted(0, 0, -1, -1));
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, smooth_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    // The origin is in device pixels, so the translation has to come before the scaling; after a
    // scale of 2 an origin of 100 would land at 200.
    QPointF origin = DocToDevice(0, 0);
    p.translate(origin);
    p.scale(pixelsPerUnit(), pixelsPerUnit());
    document_->root().Width = paperW;
    document_->root().Height = paperH;
    paintRoot(p, document_->root(), PixelsToUnits(1));
    p.restore();
}

void TBlockViewer::paintEvent(QPaintEvent* event) {
    QPainter screen(viewport());
    if (!document_) {
        screen.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        return;
    }
    rulerStep_ = rulerStep(pixelsPerUnit(), document_->unitType());
    // Tests the bounding rectangle, so a region of separate pieces that together span the viewport
    // is also rendered without a clip.
    bool whole = event->region().boundingRect().contains(viewport()->rect());
    renderBackBuffer(whole ? std::nullopt : std::optional<QRegion>(event->region()));
    int ruler = showRulers_ ? kRulerPixels : 0;
    QRect client(ruler, ruler, viewport()->width() - ruler, viewport()->height() - ruler);
    // Source and target use the same coordinates, so buffer_ matches the viewport pixel for pixel
    // and the ruler strips are left out.
    screen.drawImage(client.topLeft(), buffer_, client);
    if (showRulers_) paintRulers(screen);
}

void TBlockViewer::paintRulers(QPainter& p) {
    int width = viewport()->width();
    int height = viewport()->height();
    QFont font("Tahoma");
    font.setPointSize(6);
    p.setFont(font);
    double step = rulerStep_;
    bool centimetres = document_->unitType() == UnitType::Centimeter;
    auto label = [&](double tick) {
        // In centimetres tick 50 is labelled 5. rulerStep gives multiples of 10 there, so the
        // division leaves whole numbers.
        return QString::number(std::lround(centimetres ? tick / 10 : tick));
    };
    double first = -std::round(layout_.pageX / step) * step;
    p.fillRect(QRect(0, 0, width, kRulerPixels), kRulerFace);
    p.setPen(kRulerBorder);
    for (double tick = first; tick < layout_.canvasWidth; tick += step) {
        double x = DocToDevice(tick, 0).x();
        if (x > width) break;
        // A tick left of the view is still handled while its step reaches into it: at -30 with
        // steps of 50 pixels, the last quarter mark falls at 7.5.
        if (x + step * pixelsPerUnit() < 0) continue;
        p.drawLine(QPointF(x, 2), QPointF(x, 16));
        p.drawText(QPointF(x + 2, 2 + p.fontMetrics().ascent()), label(tick));
        for (int q = 1; q < 4; ++q) {
            double minor = DocToDevice(tick + step * q / 4, 0).x();
            p.drawLine(QPointF(minor, 6), QPointF(minor, 16));
        }
    }
    first = -std::round(layout_.pageY / step) * step;
    p.fillRect(QRect(0, 0, kRulerPixels, height), kRulerFace);
    for (double tick = first; tick < layout_.canvasHeight; tick += step) {
        double y = DocToDevice(0, tick).y();
        if (y > height) break;
        if (y + step * pixelsPerUnit() < 0) continue;
        p.drawLine(QPointF(2, y), QPointF(16, y));
        // The rotation is for the label alone; the quarter marks below need the plain coordinates
        // again.
        p.save();
        p.translate(2 + p.fontMetrics().ascent(), y + 2);
        p.rotate(90);
        p.drawText(QPointF(0, 0), label(tick));
        p.restore();
        for (int q = 1; q < 4; ++q) {
            double minor = DocToDevice(0, tick + step * q / 4).y();
            p.drawLine(QPointF(6, minor), QPointF(16, minor));
        }
    }
    p.setPen(Qt::green);
    if (mouse_.x() >= 0) {
        p.drawLine(QPointF(mouse_.x(), 2), QPointF(mouse_.x(), 16));
        p.drawLine(QPointF(2, mouse_.y()), QPointF(16, mouse_.y()));
    }
    // Painted last to cover whatever ticks, labels and mouse marks ran into the corner shared by
    // the rulers.
    p.fillRect(QRect(0, 0, kRulerPixels, kRulerPixels), kRulerFace);
}

}  // namespace qb::drawing
