#include "overview/mindscape.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "controls/plain_tip.h"
#include "controls/window_palette.h"
#include "overview/cell_painter.h"
#include "overview/outline.h"

namespace qb {
namespace {

constexpr int kBarThickness = 16;
constexpr int kCornerSize = 18;
constexpr int kDoubleClickMs = 500;
constexpr int kSelectionMargin = 5;
constexpr int kFocusCorner = 18;
constexpr uint32_t kGridColor = 0x10000000;
constexpr int kScreenDotsPerMeter = 3780;  // 96 dots per inch, as the screen fonts expect

// The cut to 32 bits makes the clock wrap after about 49.7 days. Unsigned subtraction still gives
// the right interval across a wrap: 5 − 4294967290 is 11.
uint32_t steadyTicks() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A sunken outer line and a raised inner one, the look of an etched group frame.
void etchedEdge(QPainter& painter, const QRect& r, const QPalette& palette) {
    const QColor dark = palette.color(QPalette::Dark), light = palette.color(QPalette::Light);
    // The dark outer lines stop one pixel short, leaving the top-right and bottom-left corner
    // pixels to the light lines.
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), dark);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), dark);
    painter.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 3, 1), light);
    painter.fillRect(QRect(r.left() + 1, r.top() + 1, 1, r.height() - 3), light);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
    painter.fillRect(QRect(r.left() + 1, r.bottom() - 1, r.width() - 2, 1), dark);
    painter.fillRect(QRect(r.right() - 1, r.top() + 1, 1, r.height() - 2), dark);
}

void applyRange(QScrollBar* bar, const ScrollRange& range) {
    // A QScrollBar's maximum is the largest value it can take, not the end of the content, so the
    // page is taken off: minimum 0, range 1000 and page 400 let the bar reach 600. The max()
    // covers a page larger than the range.
    bar->setRange(range.minimum, std::max(range.minimum, range.minimum + range.range - range.page));
    bar->setPageStep(range.page);
    bar->setSingleStep(range.page);
    // scrollOffset reads the value even while the bar is hidden, so an old position would keep the
    // view shifted.
    if (!range.enabled) bar->setValue(0);
    // A bar shows only while there is something to scroll.
    bar->setVisible(range.enabled);
}

}  // namespace

TMindscape::TMindscape(QWidget* parent)
    : QWidget(parent),
      horizontalBar_(new QScrollBar(Qt::Horizontal, this)),
      verticalBar_(new QScrollBar(Qt::Vertical, this)),
      ticks_(steadyTicks) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, but the hand cursor is chosen
    // only while none is.
    setMouseTracking(true);
    // The buffer covers the whole widget, so Qt need not erase the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {horizontalBar_, verticalBar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // updateScrollBars sets both bars in turn; reacting to each would paint with one bar
            // new and the other old. It repaints by itself once both are set.
            if (settingBars_) return;
            repaintView();
            emit scrolled();
        });
    }
    updateScrollBars();
}

TMindscape::~TMindscape() = default;

// Neither arranges nor repaints, so many cells can be added before a single ArrangeCells and
// UpdateView. The returned pointer is good until ClearCells, as the list owns the cell and growing
// the list does not move it.
TmmObjectBase* TMindscape::AddCell(int x, int y) {
    auto cell = std::make_unique<TmmObjectBase>();
    cell->Id = ++cellsCreated_;
    cell->UniqueName = QUuid::createUuid().toString(QUuid::WithoutBraces);
    cell->Caption = QStringLiteral("Cell %1").arg(cells_.size() + 1);
    cell->Images = Images;
    if (x == -1) {
        cell->Left = (width() - DefaultCellWidth) / 2;
        cell->Top = (height() - DefaultCellHeight) / 2;
    } else {
        cell->Left = x;
        cell->Top = y;
    }
    cells_.push_back(std::move(cell));
    return cells_.back().get();
}

void TMindscape::ClearCells() {
    // Reset before the cells are freed, so that the pointer does not outlive its cell.
    focusedCell_ = nullptr;
    cells_.clear();
    BackgroundPicture = QImage();
    BackgroundColor = 0xFFFFFFFF;
    BackgroundPictureMode = TBackgroundPictureMode::bpmTiledScrolling;
    ShowBackgroundPicture = false;
    cellsCreated_ = 0;
    UpdateView();
}

void TMindscape::ArrangeCells() {
    // At zoom 2 a view 800 wide shows 400 document units, so rows wrap at 400. When fitted, the
    // scale is derived from the arrangement, so the arrangement must not depend on the scale and
    // uses the plain width.
    qb::ArrangeCells(cells_, fit_ ? width() : static_cast<int>(width() / zoom_), Margins);
}

// Leaves the cells where they are even with AutoArrange set; new cells need ArrangeCells first.
void TMindscape::UpdateView() {
    updateScale();
    repaintView();
    updateScrollBars();
}

void TMindscape::setZoom(double zoom) {
    // Written as a negation so that NaN is turned away too; zoom <= 0 would let it through.
    if (!(zoom > 0) || zoom == zoom_) return;
    zoom_ = zoom;
    // While fitted, the zoom is only stored and takes effect once setFitToWindow(false) lays the
    // cells out again.
    if (!fit_) relayout();
}

void TMindscape::setFitToWindow(bool fit) {
    if (fit == fit_) return;
    fit_ = fit;
    relayout();
}

// The cell in focus stays in view when the cells move under it.
void TMindscape::relayout() {
    if (AutoArrange) ArrangeCells();
    updateScale();
    updateScrollBars();
    // Comes after the bars have their new ranges, since a bar clamps the value it is given to its
    // current range.
    if (focusedCell_) scrollIntoView(*focusedCell_);
    repaintView();
}

void TMindscape::updateScale() {
    const double scale = fit_ ? fitScale() : zoom_;
    if (scale == scale_) return;
    scale_ = scale;
    emit scaleChanged(scale_);
}

// The rows, from the document's left edge to the right margin after the last cell,
// fill the room beside the vertical bar.
double TMindscape::fitScale() const {
    if (cells_.empty()) return 1;
    // Starting at 0 keeps the empty strip left of the first cell in the width; only cells at
    // negative positions extend it further left.
    int left = 0, right = 0;
    for (const auto& cell : cells_) {
        left = std::min(left, cell->Left);
        right = std::max(right, cell->Left + cell->Width);
    }
    const int content = right + Margins.right - left;
    if (content <= 0) return 1;
    // Cells ending at 585 with a right margin of 15 make 600; a view 1216 wide leaves 1200, so the
    // scale is 2. The bar's width is taken off even while it is hidden, otherwise the scale would
    // depend on the bar and the bar on the scale.
    return std::max(1, width() - kBarThickness) / static_cast<double>(content);
}

QRect TMindscape::viewRect(const TmmObjectBase& cell) const {
    return toView(cell.rect());
}

QRect TMindscape::toView(const QRect& r) const {
    // Rounds the two edges rather than the width, so cells that touch in the document also touch
    // in the view. At scale 1.5, left 1 and width 3 give edges 2 and 6. The end lies one past the
    // last pixel, while QRect takes the last pixel itself, so the result spans 2 to 5.
    auto scaled = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    const QPoint topLeft(scaled(r.left()), scaled(r.top()));
    const QPoint end(scaled(r.left() + r.width()), scaled(r.top() + r.height()));
    return QRect(topLeft, end - QPoint(1, 1)).translated(-scrollOffset());
}

QPoint TMindscape::toDocument(QPoint viewPoint) const {
    const QPointF p = QPointF(viewPoint + scrollOffset()) / scale_;
    // A plain cast would turn −0.5 into 0 and count points just outside the document as its first
    // column.
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

TmmObjectBase* TMindscape::FindCellById(int32_t id) const {
    for (const auto& cell : cells_)
        if (cell->Id == id) return cell.get();
    return nullptr;
}

QPoint TMindscape::scrollPosition() const {
    return toDocument(QPoint(0, 0));
}

QPoint TMindscape::scrollOffset() const {
    return {horizontalBar_->value(), verticalBar_->value()};
}

void TMindscape::repaintView() {
    // update() alone would only copy the old buffer to the screen again.
    PaintBuffer();
    update();
}

// A bar whose range shrinks moves the view; the buffer then follows it.
void TMindscape::updateScrollBars() {
    const QPoint before = scrollOffset();
    // Reads scale_, so updateScale has to run before this when the cells or the view's width have
    // changed.
    extent_ = computeContentExtent(cells_, width(), height(), scale_);
    // Fitted, the cells' width is the view's: the slack beyond them needs no scrolling.
    if (fit_) extent_.horizontal = {};
    settingBars_ = true;
    applyRange(horizontalBar_, extent_.horizontal);
    applyRange(verticalBar_, extent_.vertical);
    settingBars_ = false;
    placeScrollBars();
    // The valueChanged handler kept quiet during the changes above, so its repaint is made up for
    // here, once for both bars. scrolled is not emitted for such a move.
    if (scrollOffset() != before) repaintView();
}

// Each bar leaves the corner to the other only while the other shows.
void TMindscape::placeScrollBars() {
    // isVisibleTo tells whether the bar would show once this control does; isVisible would be
    // false for both bars until the window opens.
    const int besideVertical = verticalBar_->isVisibleTo(this) ? kBarThickness : 0;
    const int aboveHorizontal = horizontalBar_->isVisibleTo(this) ? kBarThickness : 0;
    verticalBar_->setGeometry(width() - kBarThickness, 1, kBarThickness,
                              height() - aboveHorizontal - 2);
    horizontalBar_->setGeometry(1, height() - kBarThickness - 1, width() - besideVertical - 2,
                                kBarThickness);
}

void TMindscape::PaintBuffer() {
    if (buffer_.size() != size()) {
        // An empty widget still gets a buffer of one pixel, because a QPainter cannot open on a
        // null image.
        buffer_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        buffer_.setDotsPerMeterX(kScreenDotsPerMeter);
        buffer_.setDotsPerMeterY(kScreenDotsPerMeter);
    }
    const QColor background = QColor::fromRgba(BackgroundColor);
    buffer_.fill(readingColors_.dark ? darkBackgroundColor(background) : background);
    QPainter painter(&buffer_);
    paintBackground(painter);
    // The grid and the cells are painted in document coordinates, scaled to the view.
    const QPoint offset = scrollOffset();
    const QRect view =
        QRectF(QPointF(offset) / scale_, QSizeF(buffer_.size()) / scale_).toAlignedRect();
    painter.save();
    // Translating before scaling keeps the offset in view pixels; the other way round it would be
    // multiplied by the scale.
    painter.translate(-offset);
    painter.scale(scale_, scale_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1);
    if (ShowGrid) paintGrid(painter, view);
    // Later cells cover earlier ones, which is why cellAt searches from the back. The scroll
    // passed is (0, 0) because the painter's transform already includes it.
    for (auto& cell : cells_) PaintCell(painter, view, QPoint(0, 0), *cell, readingColors_);
    // The frame and the chrome are laid out in view pixels, so the scaling has to end here.
    painter.restore();
    paintSelectionFrame(painter);
    paintChrome(painter);
}

void TMindscape::setReadingColors(ReadingColors colors) {
    if (colors == readingColors_) return;
    readingColors_ = colors;
    UpdateView();
}

std::optional<TBackgroundPictureMode> backgroundPictureModeOf(int32_t number) {
    // The modes are numbered from 0 without gaps, so two bounds are enough to keep unknown numbers
    // out of the cast.
    if (number < 0 || number > static_cast<int32_t>(TBackgroundPictureMode::bpmStretched))
        return std::nullopt;
    return static_cast<TBackgroundPictureMode>(number);
}

void TMindscape::paintBackground(QPainter& painter) {
    if (!ShowBackgroundPicture || BackgroundPicture.isNull()) return;
    const QRect view = buffer_.rect();
    const QImage picture =
        readingColors_.dimPictures ? dimmedPicture(BackgroundPicture) : BackgroundPicture;
    using enum TBackgroundPictureMode;
    switch (BackgroundPictureMode) {
        case bpmTiledScrolling:
        case bpmTiledFixed: {
            // A texture brush repeats from the painter's origin. Shifted by the offset, with the
            // bar at 30, a tile starts at view x = −30 and moves with the cells. The zoom does not
            // scale the tiles.
            QBrush tiles(picture);
            if (BackgroundPictureMode == bpmTiledScrolling)
                tiles.setTransform(
                    QTransform::fromTranslate(-scrollOffset().x(), -scrollOffset().y()));
            painter.fillRect(view, tiles);
            break;
        }
        case bpmCentered:
            // Negative for a picture larger than the view, which cuts both sides alike: 500 wide
            // in a view of 300 starts at −100.
            painter.drawImage(QPoint((view.width() - picture.width()) / 2,
                                     (view.height() - picture.height()) / 2),
                              picture);
            break;
        case bpmStretched:
            painter.drawImage(view.topLeft(), picture.scaled(view.size(), Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation));
            break;
    }
}

void TMindscape::paintGrid(QPainter& painter, const QRect& view) {
    // A size of 0 would divide by zero in firstLine, and neither loop would advance.
    if (GridSize <= 0) return;
    const QColor color = QColor::fromRgba(kGridColor);
    // Gives the grid line at or before the edge, also left of 0, where % yields a negative
    // remainder: from −3 with size 10, −3 becomes 7 and the line is at −10.
    auto firstLine = [this](int from) { return from - ((from % GridSize) + GridSize) % GridSize; };
    for (int x = firstLine(view.left()); x < view.left() + view.width(); x += GridSize)
        painter.fillRect(QRect(x, view.top(), 1, view.height()), color);
    for (int y = firstLine(view.top()); y < view.top() + view.height(); y += GridSize)
        painter.fillRect(QRect(view.left(), y, view.width(), 1), color);
}

void TMindscape::paintSelectionFrame(QPainter& painter) {
    QRect bounds;
    for (const auto& cell : cells_)
        if (cell->Selected) bounds = bounds.united(cell->rect());
    if (bounds.isEmpty()) return;
    const QColor color = palette().color(hasFocus() ? QPalette::Highlight : QPalette::Button);
    // The margin is added after the conversion, so the frame keeps 5 pixels' distance at every
    // zoom.
    QRect r = toView(bounds).adjusted(-kSelectionMargin, -kSelectionMargin, kSelectionMargin,
                                      kSelectionMargin);
    outlineRect(painter, r, color);
    outlineRect(painter, r.adjusted(-1, -1, 1, 1), color);
}

void TMindscape::paintChrome(QPainter& painter) {
    const QRect view = buffer_.rect();
    if (horizontalBar_->isVisibleTo(this) && verticalBar_->isVisibleTo(this))
        painter.fillRect(QRect(view.width() - kCornerSize, view.height() - kCornerSize, kCornerSize,
                               kCornerSize),
                         palette().color(QPalette::Button));
    if (FrameWidth > 0) etchedEdge(painter, view, palette());
}

void TMindscape::paintEvent(QPaintEvent*) {
    if (buffer_.size() != size()) PaintBuffer();
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_);
}

// Unlike relayout, this does not bring the focused cell into view; the scroll position changes
// only as far as the bars' new ranges force it.
void TMindscape::resizeEvent(QResizeEvent*) {
    if (AutoArrange) ArrangeCells();
    updateScale();
    updateScrollBars();
    repaintView();
}

void TMindscape::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const uint32_t now = ticks_();
    buttonDown_ = true;
    if (now - lastMouseDown_ < kDoubleClickMs) {
        // Restarting the interval means that a third quick press counts as a double click again.
        lastMouseDown_ = now;
        // Mutes the moves and the release that follow the second press, until mouseReleaseEvent
        // clears it. The focus stays as the first press left it.
        ignoreUntilMouseUp_ = true;
        emit doubleClicked();
        return;
    }
    lastMouseDown_ = now;
    const QPoint point = event->position().toPoint();
    // Emitted before the focus moves, so a directly connected slot still gets the former cell from
    // FocusedCell().
    emit mouseDown(event->button(), point);
    focusCellAt(toDocument(point));
    repaintView();
}

// The window system's double-click is an ordinary press here: the control measures
// the time between presses itself.
void TMindscape::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

TmmObjectBase* TMindscape::cellAt(QPoint p) const {
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        const int hit = HitTestCell(**it, p.x(), p.y());
        // The footer does not count as a hit: the search goes on to cells beneath it, and a press
        // that finds none clears the selection.
        if (hit != chNone && hit != chFooter) return it->get();
    }
    return nullptr;
}

void TMindscape::focusCellAt(QPoint p) {
    if (TmmObjectBase* cell = cellAt(p)) {
        // Pressing a cell that is already selected keeps the others selected and moves only the
        // focus.
        if (!cell->Selected)
            for (auto& other : cells_) other->Selected = false;
        cell->Selected = true;
        focusedCell_ = cell;
        return;
    }
    for (auto& cell : cells_) cell->Selected = false;
    focusedCell_ = nullptr;
}

bool TMindscape::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const TmmObjectBase* cell = cellAt(toDocument(help->pos()));
    if (cell && cellCaptionIsCut(*cell, this))
        QToolTip::showText(help->globalPos(), plainTip(cell->Caption), this);
    else
        QToolTip::hideText();
    // Reports the event as handled whether or not a tip was shown, so it does not pass to the
    // parent widget.
    return true;
}

void TMindscape::mouseReleaseEvent(QMouseEvent* event) {
    buttonDown_ = false;
    if (ignoreUntilMouseUp_) {
        ignoreUntilMouseUp_ = false;
        return;
    }
    const QPoint point = event->position().toPoint();
    emit mouseUp(event->button(), point);
    for (auto& cell : cells_) cell->Moving = false;
    updateScrollBars();
    repaintView();
    const QPoint p = toDocument(point);
    for (const auto& cell : cells_) {
        // The corner is 18 document units wide and high, so it grows with the zoom. The signal
        // goes out once at most, even where corners overlap.
        if (QRect(cell->Left, cell->Top, kFocusCorner, kFocusCorner).contains(p)) {
            emit focusedCellChanged();
            break;
        }
    }
}

// Keys reach every cell: the arrows, Home and End move the focus through the cells in
// their order, and Return opens the focused cell's note as a double click does.
void TMindscape::keyPressEvent(QKeyEvent* event) {
    const size_t count = cells_.size();
    // count stands for no focused cell; the arrow keys then start at the first cell. At either end
    // they stop rather than wrap round.
    size_t index = count;
    for (size_t i = 0; i < count; ++i)
        if (cells_[i].get() == focusedCell_) index = i;
    const bool none = index == count;
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            if (count) focusCellByKey(none ? 0 : std::min(index + 1, count - 1));
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            if (count) focusCellByKey(none ? 0 : (index == 0 ? 0 : index - 1));
            return;
        case Qt::Key_Home:
            if (count) focusCellByKey(0);
            return;
        case Qt::Key_End:
            if (count) focusCellByKey(count - 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focusedCell_) emit doubleClicked();
            return;
        default:
            // The base class ignores the key, which lets a parent widget handle it.
            QWidget::keyPressEvent(event);
    }
}

// The focused cell is the only selected one, scrolled into view, and assistive
// technology hears of it.
void TMindscape::focusCellByKey(size_t index) {
    for (auto& cell : cells_) cell->Selected = false;
    // index must be below cells_.size(); keyPressEvent checks for an empty list before each call.
    focusedCell_ = cells_[index].get();
    focusedCell_->Selected = true;
    scrollIntoView(*focusedCell_);
    repaintView();
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(static_cast<int>(index));
    QAccessible::updateAccessibility(&focus);
}

void TMindscape::scrollIntoView(const TmmObjectBase& cell) {
    const QRect r = viewRect(cell);
    const QPoint offset = scrollOffset();
    // Room for both bars is taken off even when they are hidden.
    const QSize view = size() - QSize(kBarThickness, kBarThickness);
    // r is relative to the view, so adding the offset turns it into a bar value: offset 100 and
    // left −40 give 100 − 40 − 5 = 55. settingBars_ is not set here, so a bar that moves also
    // repaints and emits scrolled.
    if (r.left() < 0 || r.right() > view.width())
        horizontalBar_->setValue(offset.x() + r.left() - kSelectionMargin);
    if (r.top() < 0 || r.bottom() > view.height())
        verticalBar_->setValue(offset.y() + r.top() - kSelectionMargin);
}

void TMindscape::mouseMoveEvent(QMouseEvent* event) {
    if (ignoreUntilMouseUp_) return;
    const QPoint point = event->position().toPoint();
    emit mouseMoved(point);
    bool overCell = false;
    if (!buttonDown_) {
        const QPoint p = toDocument(point);
        for (const auto& cell : cells_)
            overCell = overCell || HitTestCell(*cell, p.x(), p.y()) == chInside;
    }
    if (overCell)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// The selection frame's colour depends on hasFocus(), so the buffer has to be rendered again when
// the focus comes or goes.
void TMindscape::focusInEvent(QFocusEvent*) {
    repaintView();
}

void TMindscape::focusOutEvent(QFocusEvent*) {
    repaintView();
}

}  // namespace qb
