#include "display/image_view.h"

#include <QPainter>
#include <QScrollBar>

namespace qb {

TImgView32::TImgView32(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
}

void TImgView32::SetBitmap(QImage bitmap) {
    bitmap_ = std::move(bitmap);
    updateScrollBars();
    viewport()->update();
}

QPoint TImgView32::bitmapOrigin() const {
    const QSize view = viewport()->size();
    auto axis = [](int image, int space, int scroll) {
        return image < space ? (space - image) / 2 : -scroll;
    };
    return {axis(bitmap_.width(), view.width(), horizontalScrollBar()->value()),
            axis(bitmap_.height(), view.height(), verticalScrollBar()->value())};
}

void TImgView32::updateScrollBars() {
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, bitmap_.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, bitmap_.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void TImgView32::paintEvent(QPaintEvent*) {
    if (bitmap_.isNull()) return;
    QPainter painter(viewport());
    painter.drawImage(bitmapOrigin(), bitmap_);
}

void TImgView32::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TImgView32::scrollContentsBy(int, int) {
    viewport()->update();
}

}  // namespace qb
