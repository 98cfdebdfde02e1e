/*
 * Draws one bitmap in a scrolling viewport, at a zoom factor or fitted to the view. A change of
 * bitmap, scale, fit or view size goes through updateScrollBars, which derives the scroll ranges
 * from shownSize and announces a changed scale. Painting uses shownSize and bitmapOrigin too, so
 * the picture and the scroll ranges agree.
 */
#include "display/image_view.h"

#include <QPainter>
#include <QScrollBar>

#include "controls/reading_theme.h"

namespace qb {

TImgView32::TImgView32(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
}

void TImgView32::SetBitmap(QImage bitmap) {
    bitmap_ = std::move(bitmap);
    dimmed_ = dim_ && !bitmap_.isNull() ? dimmedPicture(bitmap_) : QImage();
    updateScrollBars();
    viewport()->update();
}

void TImgView32::setScale(double scale) {
    // The negated test refuses NaN as well as zero and negative scales.
    if (!(scale > 0) || scale == scale_) return;
    scale_ = scale;
    updateScrollBars();
    viewport()->update();
}

void TImgView32::setFitToWindow(bool fit) {
    if (fit == fit_) return;
    fit_ = fit;
    updateScrollBars();
    viewport()->update();
}

QSize TImgView32::shownSize() const {
    if (bitmap_.isNull()) return {0, 0};
    if (fit_) return bitmap_.size().scaled(viewport()->size(), Qt::KeepAspectRatio);
    return (QSizeF(bitmap_.size()) * scale_).toSize();
}

double TImgView32::shownScale() const {
    if (!fit_ || bitmap_.isNull()) return scale_;
    return static_cast<double>(shownSize().width()) / bitmap_.width();
}

QPoint TImgView32::bitmapOrigin() const {
    const QSize view = viewport()->size();
    const QSize shown = shownSize();
    // Along one axis, an image of 300 in a space of 500 starts at 100; one of 800 scrolled by 120
    // starts at -120.
    auto axis = [](int image, int space, int scroll) {
        return image < space ? (space - image) / 2 : -scroll;
    };
    return {axis(shown.width(), view.width(), horizontalScrollBar()->value()),
            axis(shown.height(), view.height(), verticalScrollBar()->value())};
}

void TImgView32::updateScrollBars() {
    const QSize view = viewport()->size();
    const QSize shown = shownSize();
    // A 1200 × 900 picture in a 1000 × 1000 view scrolls 0 to 200 across and not at all down.
    horizontalScrollBar()->setRange(0, std::max(0, shown.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, shown.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    if (const double scale = shownScale(); scale != announcedScale_) {
        // Stored before the signal, so a slot that leads back here with the same scale does not
        // announce it again.
        announcedScale_ = scale;
        emit shownScaleChanged(scale);
    }
}

void TImgView32::paintEvent(QPaintEvent*) {
    if (bitmap_.isNull()) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shownSize() != bitmap_.size());
    painter.drawImage(QRect(bitmapOrigin(), shownSize()), dim_ ? dimmed_ : bitmap_);
}

void TImgView32::setDimmed(bool dimmed) {
    if (dimmed == dim_) return;
    dim_ = dimmed;
    // SetBitmap reads dim_, so the flag is set first; this builds or drops the dimmed copy.
    SetBitmap(std::move(bitmap_));
}

void TImgView32::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TImgView32::scrollContentsBy(int, int) {
    viewport()->update();
}

}  // namespace qb
