#include "overview/mindscape.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QUuid>
#include <chrono>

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

uint32_t steadyTicks() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A sunken outer line and a raised inner one, the look of an etched group frame.
void etchedEdge(QPainter& painter, const QRect& r, const QPalette& palette) {
    const QColor dark = palette.color(QPalette::Dark), light = palette.color(QPalette::Light);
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
    bar->setRange(range.minimum, std::max(range.minimum, range.minimum + range.range - range.page));
    bar->setPageStep(range.page);
    bar->setSingleStep(range.page);
    if (!range.enabled) bar->setValue(0);
    bar->setEnabled(range.enabled);
}

}  // namespace

TMindscape::TMindscape(QWidget* parent)
    : QWidget(parent),
      horizontalBar_(new QScrollBar(Qt::Horizontal, this)),
      verticalBar_(new QScrollBar(Qt::Vertical, this)),
      ticks_(steadyTicks) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {horizontalBar_, verticalBar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (settingBars_) return;
            repaintView();
            emit scrolled();
        });
    }
    updateScrollBars();
}

TMindscape::~TMindscape() = default;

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
    focusedCell_ = nullptr;
    cells_.clear();
    BackgroundPicture = QImage();
    BackgroundColor = 0xFFFFFFFF;
    BackgroundPictureMode = bpmTiledScrolling;
    ShowBackgroundPicture = false;
    cellsCreated_ = 0;
    UpdateView();
}

void TMindscape::ArrangeCells() {
    qb::ArrangeCells(cells_, width(), Margins);
}

void TMindscape::UpdateView() {
    repaintView();
    updateScrollBars();
}

TmmObjectBase* TMindscape::FindCellById(int32_t id) const {
    for (const auto& cell : cells_)
        if (cell->Id == id) return cell.get();
    return nullptr;
}

QPoint TMindscape::scrollPosition() const {
    return {horizontalBar_->value(), verticalBar_->value()};
}

void TMindscape::repaintView() {
    PaintBuffer();
    update();
}

// A bar whose range shrinks moves the view; the buffer then follows it.
void TMindscape::updateScrollBars() {
    const QPoint before = scrollPosition();
    extent_ = computeContentExtent(cells_, width(), height());
    settingBars_ = true;
    applyRange(horizontalBar_, extent_.horizontal);
    applyRange(verticalBar_, extent_.vertical);
    settingBars_ = false;
    if (scrollPosition() != before) repaintView();
}

void TMindscape::placeScrollBars() {
    verticalBar_->setGeometry(width() - kBarThickness, 1, kBarThickness,
                              height() - kBarThickness - 2);
    horizontalBar_->setGeometry(1, height() - kBarThickness - 1, width() - kBarThickness - 2,
                                kBarThickness);
}

void TMindscape::PaintBuffer() {
    if (buffer_.size() != size()) {
        buffer_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        buffer_.setDotsPerMeterX(kScreenDotsPerMeter);
        buffer_.setDotsPerMeterY(kScreenDotsPerMeter);
    }
    const QColor background = QColor::fromRgba(BackgroundColor);
    buffer_.fill(readingColors_.dark ? darkReadingColor(background) : background);
    QPainter painter(&buffer_);
    paintBackground(painter);
    if (ShowGrid) paintGrid(painter);
    const QRect view = buffer_.rect();
    const QPoint scroll = scrollPosition();
    for (auto& cell : cells_) PaintCell(painter, view, scroll, *cell, readingColors_);
    paintSelectionFrame(painter);
    paintChrome(painter);
}

void TMindscape::setReadingColors(ReadingColors colors) {
    if (colors == readingColors_) return;
    readingColors_ = colors;
    UpdateView();
}

void TMindscape::paintBackground(QPainter& painter) {
    if (!ShowBackgroundPicture || BackgroundPicture.isNull()) return;
    const QRect view = buffer_.rect();
    const QImage picture =
        readingColors_.dimPictures ? dimmedPicture(BackgroundPicture) : BackgroundPicture;
    switch (BackgroundPictureMode) {
        case bpmTiledScrolling:
        case bpmTiledFixed: {
            QBrush tiles(picture);
            if (BackgroundPictureMode == bpmTiledScrolling)
                tiles.setTransform(
                    QTransform::fromTranslate(-scrollPosition().x(), -scrollPosition().y()));
            painter.fillRect(view, tiles);
            break;
        }
        case bpmCentered:
            painter.drawImage(QPoint((view.width() - picture.width()) / 2,
                                     (view.height() - picture.height()) / 2),
                              picture);
            break;
        case bpmStretched:
            painter.drawImage(view, picture);
            break;
        default:
            break;
    }
}

void TMindscape::paintGrid(QPainter& painter) {
    if (GridSize <= 0) return;
    const QRect view = buffer_.rect();
    const QPoint scroll = scrollPosition();
    const QColor color = QColor::fromRgba(kGridColor);
    auto firstLine = [this](int from) { return from - ((from % GridSize) + GridSize) % GridSize; };
    for (int x = firstLine(scroll.x()); x - scroll.x() < view.width(); x += GridSize)
        painter.fillRect(QRect(x - scroll.x(), 0, 1, view.height()), color);
    for (int y = firstLine(scroll.y()); y - scroll.y() < view.height(); y += GridSize)
        painter.fillRect(QRect(0, y - scroll.y(), view.width(), 1), color);
}

void TMindscape::paintSelectionFrame(QPainter& painter) {
    QRect bounds;
    for (const auto& cell : cells_)
        if (cell->Selected) bounds = bounds.united(cell->rect());
    if (bounds.isEmpty()) return;
    const QColor color = palette().color(hasFocus() ? QPalette::Highlight : QPalette::Button);
    QRect r =
        bounds.translated(-scrollPosition())
            .adjusted(-kSelectionMargin, -kSelectionMargin, kSelectionMargin, kSelectionMargin);
    outlineRect(painter, r, color);
    outlineRect(painter, r.adjusted(-1, -1, 1, 1), color);
}

void TMindscape::paintChrome(QPainter& painter) {
    const QRect view = buffer_.rect();
    painter.fillRect(
        QRect(view.width() - kCornerSize, view.height() - kCornerSize, kCornerSize, kCornerSize),
        palette().color(QPalette::Button));
    if (FrameWidth > 0) etchedEdge(painter, view, palette());
}

void TMindscape::paintEvent(QPaintEvent*) {
    if (buffer_.size() != size()) PaintBuffer();
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_);
}

void TMindscape::resizeEvent(QResizeEvent*) {
    if (AutoArrange) ArrangeCells();
    placeScrollBars();
    updateScrollBars();
    repaintView();
}

void TMindscape::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const uint32_t now = ticks_();
    buttonDown_ = true;
    if (now - lastMouseDown_ < kDoubleClickMs) {
        lastMouseDown_ = now;
        ignoreUntilMouseUp_ = true;
        emit doubleClicked();
        return;
    }
    lastMouseDown_ = now;
    const QPoint point = event->position().toPoint();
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
        if (hit != chNone && hit != chFooter) return it->get();
    }
    return nullptr;
}

void TMindscape::focusCellAt(QPoint p) {
    if (TmmObjectBase* cell = cellAt(p)) {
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
        QToolTip::showText(help->globalPos(), cell->Caption, this);
    else
        QToolTip::hideText();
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
            QWidget::keyPressEvent(event);
    }
}

// The focused cell is the only selected one, scrolled into view, and assistive
// technology hears of it.
void TMindscape::focusCellByKey(size_t index) {
    for (auto& cell : cells_) cell->Selected = false;
    focusedCell_ = cells_[index].get();
    focusedCell_->Selected = true;
    const QRect r = focusedCell_->rect();
    const QPoint scroll = scrollPosition();
    const QSize view = size() - QSize(kBarThickness, kBarThickness);
    if (r.left() < scroll.x() || r.right() > scroll.x() + view.width())
        horizontalBar_->setValue(r.left() - kSelectionMargin);
    if (r.top() < scroll.y() || r.bottom() > scroll.y() + view.height())
        verticalBar_->setValue(r.top() - kSelectionMargin);
    repaintView();
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(static_cast<int>(index));
    QAccessible::updateAccessibility(&focus);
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

void TMindscape::focusInEvent(QFocusEvent*) {
    repaintView();
}

void TMindscape::focusOutEvent(QFocusEvent*) {
    repaintView();
}

}  // namespace qb
