/*
 * Keeps a scrollable, scalable view of one document in step with the document, the window size and
 * the view settings. Scroll position and layout are held in document units, and pixelsPerUnit
 * turns them into pixels using the scale from shownScale. Setters that alter the geometry go
 * through RefreshView, which lays out, resets the scroll position, sets the bars and repaints,
 * while scrolling goes through scrollTo. Changes in the document arrive through hooks that queue
 * repaint requests, merged in customEvent. The layout has to be current before bars are set or
 * points converted.
 */
#include "drawing/viewer/block_viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "drawing/painter/block_painter.h"
#include "drawing/units.h"

namespace qb::drawing {

namespace {

// The private repaint message of the viewer, queued to the UI thread.
const QEvent::Type kRepaintEvent = static_cast<QEvent::Type>(QEvent::User + 0x0941);
// Pixels by which the back buffer exceeds the viewport in width and in height.
constexpr int kBufferMargin = 30;
constexpr int kRepaintWidening = 10;
constexpr double kDefaultGridInches = 0.05;

}  // namespace

// The viewport is declared opaque, so Qt does not erase it and painting must cover it fully. A
// single step of 100 is one document unit. The buffer is sized by hand because a hidden widget
// gets its resize event only before it is shown.
TBlockViewer::TBlockViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) bar->setSingleStep(100);
    resize(100, 100);
    resizeBuffer();
    SetDocument(std::make_unique<BlockDocument>());
}

TBlockViewer::~TBlockViewer() = default;

// The old document goes first, so if reading throws, the viewer is left without one, a state the
// layout, scroll and save methods allow for.
void TBlockViewer::LoadFromStream(std::span<const uint8_t> data, size_t position) {
    document_.reset();
    auto document = std::make_unique<BlockDocument>();
    document->ReadWithFallbacks(data, position);
    SetDocument(std::move(document));
}

std::vector<uint8_t> TBlockViewer::SaveToStream() const {
    return document_ ? document_->WriteBinary() : std::vector<uint8_t>{};
}

void TBlockViewer::SetDocument(std::unique_ptr<BlockDocument> document) {
    document_ = std::move(document);
    if (!document_) return;
    // Conversion comes before layout, which measures the paper in the viewer's unit. A grid
    // spacing of 0 means unset and becomes 0.05 inch, or 1.27 in a millimetre document.
    document_->SetUnitType(unit_);
    double grid = convertLength(kDefaultGridInches, unitRatio(UnitType::Inch, unit_));
    if (gridH_ == 0) gridH_ = grid;
    if (gridV_ == 0) gridV_ = grid;
    setHooks();
    UpdateLayout();
    RefreshView();
}

void TBlockViewer::setHooks() {
    Root& root = document_->root();
    root.onChange = [this] { postRepaint(std::nullopt); };
    root.onInvalidateRect = [this](const RectF& r) {
        // The rectangle is fixed in pixels at the time of the request. A later scroll or refresh
        // repaints the whole viewport, so an outdated rectangle in the queue does no harm.
        // Rounding outwards and widening cover drawing slightly outside the given bounds.
        QPointF a = DocToDevice(r.left, r.top);
        QPointF b = DocToDevice(r.right, r.bottom);
        QRect rect = QRectF(a, b).normalized().toAlignedRect();
        postRepaint(rect.adjusted(-kRepaintWidening, -kRepaintWidening, kRepaintWidening,
                                  kRepaintWidening));
    };
    // The address of the member stays the same when resizeBuffer assigns a new image. The receiver
    // has to treat it as a QImage.
    root.onSurfaceRequest = [this]() -> void* { return &buffer_; };
}

// An empty list means no event is under way, so one event serves a whole burst of requests. No
// value stands for the whole viewport. The list has no lock, so calls belong on the viewer's own
// thread.
void TBlockViewer::postRepaint(std::optional<QRect> rect) {
    if (pendingRepaints_.empty()) QCoreApplication::postEvent(this, new QEvent(kRepaintEvent));
    pendingRepaints_.push_back(rect);
}

void TBlockViewer::customEvent(QEvent* event) {
    if (event->type() != kRepaintEvent) return QAbstractScrollArea::customEvent(event);
    // Every request that came in since the event was posted is handled at once.
    auto pending = std::move(pendingRepaints_);
    // The list must be empty before handling ends, or postRepaint would post no further event.
    pendingRepaints_.clear();
    QRegion region;
    for (const auto& rect : pending) {
        if (!rect) {
            viewport()->update();
            return;
        }
        region += *rect;
    }
    viewport()->update(region);
}

double TBlockViewer::pixelsPerUnit() const {
    // The qualified name reaches the free function; a plain one would find this method.
    return qb::drawing::pixelsPerUnit(document_ ? document_->unitType() : unit_, shownScale());
}

// The page, and the rulers beside it when they show, fill the view in one direction.
double TBlockViewer::shownScale() const {
    if (!fit_ || !document_) return scale_;
    const double ruler = showRulers_ ? kRulerPixels : 0;
    // Uses the free function at scale 1, because the method pixelsPerUnit calls shownScale and
    // would recurse without end.
    const double unit = qb::drawing::pixelsPerUnit(document_->unitType(), 1);
    const double width = document_->Paper.Width * unit, height = document_->Paper.Height * unit;
    // Written so that NaN as well as zero or negative sizes fall back to the set scale.
    if (!(width > 0) || !(height > 0)) return scale_;
    // The smaller ratio lets both directions fit: without rulers, a page of 800 x 1000 pixels in a
    // 400 x 750 view gives min(0.5, 0.75) = 0.5.
    return std::min((viewport()->width() - ruler) / width, (viewport()->height() - ruler) / height);
}

// The value is stored before the signal, so a slot that leads back here does not emit it again.
// The first emission happens inside the constructor, before a slot can be connected.
void TBlockViewer::announceScale() {
    const double scale = shownScale();
    if (scale == announcedScale_) return;
    announcedScale_ = scale;
    emit shownScaleChanged(scale);
}

int TBlockViewer::UnitsToPixels(double units) const {
    return static_cast<int>(std::lround(units * pixelsPerUnit()));
}

// With x = 2, pageX = 1, scrollX = 0.5 and 96 pixels per unit, the result is 240 plus the ruler.
// DeviceToDoc undoes the same steps in reverse and must change along with this.
QPointF TBlockViewer::DocToDevice(double x, double y) const {
    double ruler = showRulers_ ? kRulerPixels : 0;
    double ppu = pixelsPerUnit();
    return {(x + layout_.pageX - scrollX_) * ppu + ruler,
            (y + layout_.pageY - scrollY_) * ppu + ruler};
}

QPointF TBlockViewer::DeviceToDoc(double px, double py) const {
    double ruler = showRulers_ ? kRulerPixels : 0;
    double ppu = pixelsPerUnit();
    return {(px - ruler) / ppu - layout_.pageX + scrollX_,
            (py - ruler) / ppu - layout_.pageY + scrollY_};
}

void TBlockViewer::UpdateLayout() {
    if (!document_) return;
    layout_ = layoutViewer(document_->Paper.Width, document_->Paper.Height, viewKind_,
                           viewport()->width(), viewport()->height(), showRulers_, pixelsPerUnit());
    // The document's idea of one pixel depends on scale and unit, so it is renewed with each
    // layout.
    document_->pixelSize = PixelsToUnits(1);
}

void TBlockViewer::RefreshView() {
    if (!document_) return;
    UpdateLayout();
    // In page view the scroll position equals the page's offset, which puts the page corner at the
    // view's origin. Setters that end here therefore lose the user's scroll position.
    if (viewKind_ == TViewKind::vkPage) {
        scrollX_ = layout_.pageX;
        scrollY_ = layout_.pageY;
    } else {
        scrollX_ = scrollY_ = 0;
    }
    UpdateScrollBars();
    viewport()->update();
    announceScale();
}

void TBlockViewer::UpdateScrollBars() {
    if (!document_) return;
    // Setting a range or value calls scrollContentsBy; without the flag that would scroll again,
    // to a position rounded to hundredths.
    updatingBars_ = true;
    auto setBar = [](QScrollBar* bar, double extent, double visible, double position) {
        if (extent > visible) {
            int page = static_cast<int>(std::lround(visible * 100));
            // An extent of 12 units with 5 visible gives a range of 0 to 700 and a page step of
            // 500.
            bar->setRange(0, std::max(0, static_cast<int>(std::lround(extent * 100)) - page));
            bar->setPageStep(page);
            bar->setValue(static_cast<int>(std::lround(position * 100)));
        } else {
            bar->setRange(0, 0);
        }
    };
    setBar(horizontalScrollBar(), layout_.canvasWidth, layout_.visibleWidth, scrollX_);
    setBar(verticalScrollBar(), layout_.canvasHeight, layout_.visibleHeight, scrollY_);
    updatingBars_ = false;
}

void TBlockViewer::scrollTo(double x, double y) {
    scrollX_ = clampScroll(x, layout_.canvasWidth, layout_.visibleWidth);
    scrollY_ = clampScroll(y, layout_.canvasHeight, layout_.visibleHeight);
    UpdateLayout();
    UpdateScrollBars();
    viewport()->update();
}

void TBlockViewer::scrollContentsBy(int, int) {
    // Every scroll-bar request (lines of one unit, pages, ends, thumb) arrives here as
    // the bar's new value in hundredths of a unit.
    if (updatingBars_ || !document_) return;
    // The bars already hold the new absolute position, so the deltas are not needed.
    scrollTo(horizontalScrollBar()->value() / 100.0, verticalScrollBar()->value() / 100.0);
}

void TBlockViewer::wheelEvent(QWheelEvent* event) {
    if (!document_) return;
    int lines = QApplication::wheelScrollLines();
    if (lines == 0) lines = 1;
    // Only the sign counts, for one unit of scrolling. At 3 lines the divisor is 40, so a delta
    // below 40 does nothing; the maximum guards against a zero divisor above 120 lines.
    int notches = event->angleDelta().y() / std::max(1, 120 / lines);
    if (notches > 0) scrollTo(scrollX_, scrollY_ - 1);
    if (notches < 0) scrollTo(scrollX_, scrollY_ + 1);
    event->accept();
}

void TBlockViewer::mouseMoveEvent(QMouseEvent* event) {
    mouse_ = event->position().toPoint();
    // Only the two ruler strips are repainted, not the page, as the mouse moves.
    if (showRulers_) {
        viewport()->update(QRect(0, 0, viewport()->width(), kRulerPixels));
        viewport()->update(QRect(0, 0, kRulerPixels, viewport()->height()));
    }
}

// The new image's pixels are uninitialised until something is rendered into it.
void TBlockViewer::resizeBuffer() {
    buffer_ = QImage(viewport()->size() + QSize(kBufferMargin, kBufferMargin),
                     QImage::Format_ARGB32_Premultiplied);
}

void TBlockViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    resizeBuffer();
    UpdateLayout();
    UpdateScrollBars();
    // In fit mode the scale follows the viewport size, so a resize can change it.
    announceScale();
}

// Zero, negative and NaN scales are ignored. In fit mode the value is kept but shows only once
// fitting is turned off.
void TBlockViewer::setScale(float scale) {
    if (scale == scale_ || !(scale > 0)) return;
    scale_ = scale;
    RefreshView();
}

void TBlockViewer::setFitToWindow(bool fit) {
    if (fit == fit_) return;
    fit_ = fit;
    RefreshView();
}

void TBlockViewer::setShowRulers(bool show) {
    if (show == showRulers_) return;
    showRulers_ = show;
    RefreshView();
}

void TBlockViewer::setViewKind(TViewKind kind) {
    if (kind == viewKind_) return;
    viewKind_ = kind;
    RefreshView();
}

void TBlockViewer::setUnitType(UnitType unit) {
    if (unit == unit_) return;
    // The ratio needs the old unit, so it is taken before unit_ changes. The document is converted
    // before the refresh, since pixelsPerUnit reads the document's unit.
    double ratio = unitRatio(unit_, unit);
    gridH_ = convertLength(gridH_, ratio);
    gridV_ = convertLength(gridV_, ratio);
    unit_ = unit;
    if (document_) document_->SetUnitType(unit);
    RefreshView();
}

void TBlockViewer::repaintIfChanged(bool changed) {
    if (changed) viewport()->update();
}

// Paper settings live in the document: without one, the getters return A4 and Portrait and the
// setters do nothing.
PaperKind TBlockViewer::Paper() const {
    return document_ ? document_->Paper.Kind : PaperKind::A4;
}

void TBlockViewer::setPaper(PaperKind kind) {
    if (document_) document_->SetPaperKind(kind);
}

PaperOrientation TBlockViewer::Orientation() const {
    return document_ ? document_->Paper.Orientation : PaperOrientation::Portrait;
}

void TBlockViewer::setOrientation(PaperOrientation orientation) {
    if (document_) document_->Paper.setOrientation(orientation);
}

}  // namespace qb::drawing
