/*
 * Shows a picture at a chosen scale in a scrollable area. scroll_ holds the offset, and
 * placement_, which PlacePicture works out from it, is where paintEvent draws, so a new offset,
 * scale or picture shows only after PlacePicture and a viewport update. Bars and offset feed each
 * other: UpdatePaintScrollBars writes the offset into the bars and scrollContentsBy reads it back,
 * with updatingBars_ keeping the first from setting off the second. Dragging changes the offset
 * directly and leaves the bars as they are.
 */
#include "drawing/viewer/karu_paint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "core/color_ref.h"
#include "drawing/text_compare.h"

namespace qb::drawing {

namespace {

constexpr int kLineStep = 8;
constexpr int kPageStep = 32;

}  // namespace

TKaruPaint::TKaruPaint(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    for (auto orientation : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar =
            orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        bar->setSingleStep(kLineStep);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, orientation](int action) { barAction(orientation, action); });
    }
}

void TKaruPaint::setPicture(const DoodlePicture& picture) {
    if (picture.empty()) {
        picture_ = QImage();
    } else {
        QImage image(picture.width, picture.height, QImage::Format_ARGB32);
        // Going through scanLine for each row keeps the copy independent of how the image lays out
        // its rows. With a width of 10, row 2 starts at pixel 20 of the source; the cast makes
        // that product a ptrdiff_t rather than an int.
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width,
                        picture.width, reinterpret_cast<uint32_t*>(image.scanLine(y)));
        picture_ = image;
    }
    pictureChanged();
}

void TKaruPaint::setScale(double scale) {
    // The negated test refuses NaN along with zero and negative values. An unchanged scale returns
    // early, since pictureChanged would throw away the offset the user had scrolled to.
    if (!(scale > 0) || scale == scale_) return;
    scale_ = scale;
    pictureChanged();
}

void TKaruPaint::setCentring(bool centring) {
    centring_ = centring;
    pictureChanged();
}

void TKaruPaint::applyStoredProperties(const streaming::Object& record) {
    for (const auto& p : record.properties) {
        if (sameTextAscii(p.path, "Bitmap.Data") && p.value.type == streaming::ValueType::Binary) {
            Result<DoodlePicture> picture = readDoodlePicture(p.value.toBinary());
            // A damaged picture shows nothing, as an empty one does.
            setPicture(picture ? picture.value() : DoodlePicture{});
        } else if (sameTextAscii(p.path, "Scale") && p.value.isNumber()) {
            setScale(p.value.toNumber());
        } else if (sameTextAscii(p.path, "Color") && p.value.isInteger()) {
            // System colours keep the default.
            auto value = static_cast<uint32_t>(p.value.integer);
            if (isPlainColorRef(value)) {
                const RgbBytes c = unpackColorRef(value);
                QPalette palette = viewport()->palette();
                palette.setColor(QPalette::Base, QColor(c.red, c.green, c.blue));
                viewport()->setPalette(palette);
            }
        }
    }
}

void TKaruPaint::pictureChanged() {
    if (centring_) {
        CentreOn(picture_.width() / 2.0, picture_.height() / 2.0);
    } else {
        scroll_ = {};
        PlacePicture();
    }
    UpdatePaintScrollBars();
    viewport()->update();
}

QSize TKaruPaint::scaledSize() const {
    // Halves round away from zero: 101 pixels at scale 0.5 make 50.5 and so 51.
    return {static_cast<int>(std::lround(picture_.width() * scale_)),
            static_cast<int>(std::lround(picture_.height() * scale_))};
}

int TKaruPaint::scaledMargin() const {
    return static_cast<int>(std::lround(margin_ * scale_));
}

void TKaruPaint::CentreOn(double x, double y) {
    scroll_ = centreOn(x, y, scale_, viewport()->width(), viewport()->height());
    PlacePicture();
}

void TKaruPaint::PlacePicture() {
    QSize s = scaledSize();
    placement_ = placePicture(s.width(), s.height(), scaledMargin(), centring_, scroll_,
                              viewport()->width(), viewport()->height());
}

void TKaruPaint::UpdatePaintScrollBars() {
    // setRange and setValue can call scrollContentsBy at once. Without the flag it would read one
    // bar already set and the other still old, and overwrite scroll_ with that mixture.
    updatingBars_ = true;
    QSize s = scaledSize();
    auto setBar = [](QScrollBar* bar, int content, int control, int position) {
        if (control < content) {
            // Content of 500 pixels in a control of 300 gives the range 0 to 200. The bar limits
            // the position to its range, while scroll_ keeps its own value.
            bar->setRange(0, content - control);
            bar->setPageStep(control);
            bar->setValue(position);
        } else {
            bar->setRange(0, 0);
        }
    };
    int margins = 2 * scaledMargin();
    setBar(horizontalScrollBar(), margins + s.width(), viewport()->width(), scroll_.x);
    setBar(verticalScrollBar(), margins + s.height(), viewport()->height(), scroll_.y);
    updatingBars_ = false;
}

// Qt emits actionTriggered before the slider position becomes the bar's value, so the position set
// here replaces Qt's own page move: from offset 50 a page forward goes to 82. The step counts from
// scroll_, which a drag may have moved away from the bar.
void TKaruPaint::barAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    int& offset = orientation == Qt::Horizontal ? scroll_.x : scroll_.y;
    // Page requests move by a fixed step, not by the page the bar shows.
    if (action == QAbstractSlider::SliderPageStepAdd) bar->setSliderPosition(offset + kPageStep);
    if (action == QAbstractSlider::SliderPageStepSub) bar->setSliderPosition(offset - kPageStep);
}

void TKaruPaint::scrollContentsBy(int, int) {
    if (updatingBars_) return;
    scroll_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    PlacePicture();
    UpdatePaintScrollBars();
    viewport()->update();
}

void TKaruPaint::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), viewport()->palette().color(QPalette::Base));
    if (picture_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(placement_.x, placement_.y), scaledSize()), picture_);
}

void TKaruPaint::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdatePaintScrollBars();
    PlacePicture();
    viewport()->update();
}

void TKaruPaint::mousePressEvent(QMouseEvent* event) {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    last_ = event->position().toPoint();
    pressed_ = true;
}

void TKaruPaint::mouseMoveEvent(QMouseEvent* event) {
    QPoint now = event->position().toPoint();
    // A press of any button sets pressed_, so the left one is tested here. Moving 5 pixels to the
    // right lowers scroll_.x by 5.
    if (pressed_ && (event->buttons() & Qt::LeftButton)) {
        // The offset is not limited: the picture follows the mouse wherever it goes.
        scroll_.x -= now.x() - last_.x();
        scroll_.y -= now.y() - last_.y();
        PlacePicture();
        viewport()->update();
    }
    // Updated without a drag too, so that the next step covers only the movement since the last
    // event.
    last_ = now;
}

void TKaruPaint::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
}

}  // namespace qb::drawing
