#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "controls/reading_theme.h"
#include "overview/mindscape_cell.h"
#include "overview/mindscape_layout.h"

class QScrollBar;

namespace qb {

// How the background picture is drawn, by the numbers books store.
enum class TBackgroundPictureMode : int32_t {
    bpmTiledScrolling = 0,  // tiles anchored at document (0, 0), moving with the cells
    bpmTiledFixed = 1,      // tiles from the view's top-left corner
    bpmCentered = 2,
    bpmStretched = 3,
};
// The mode of a stored number; nothing for numbers past the last.
std::optional<TBackgroundPictureMode> backgroundPictureModeOf(int32_t number);

// The notebook overview: child notes as cells on a scrollable surface, painted into a
// back buffer. Only the read-only behaviour exists here: cells cannot be moved, resized
// or connected. Owns its cells.
class TMindscape : public QWidget {
    Q_OBJECT
public:
    explicit TMindscape(QWidget* parent = nullptr);
    ~TMindscape() override;

    // Appends a cell with the defaults; x = -1 centres it in the control.
    TmmObjectBase* AddCell(int x, int y);
    // Frees every cell, forgets the focused cell, drops the background picture and
    // resets the background colour and mode, then updates the view.
    void ClearCells();
    // Rows within the view's width as the cells are shown: at the zoom, the view holds
    // fewer cells in a row; fitting to the window arranges them at their own size.
    void ArrangeCells();
    // Repaints, then recomputes the content extent and the scroll bars.
    void UpdateView();
    TmmObjectBase* FindCellById(int32_t id) const;

    const CellList& Cells() const { return cells_; }
    TmmObjectBase* FocusedCell() const { return focusedCell_; }

    uint32_t BackgroundColor = 0xFFFFFFFF;
    QImage BackgroundPicture;
    TBackgroundPictureMode BackgroundPictureMode = TBackgroundPictureMode::bpmTiledScrolling;
    bool ShowBackgroundPicture = true;
    bool AutoArrange = true;
    bool ReadOnly = false;
    int32_t FrameWidth = 2;
    ArrangeMargins Margins;
    int32_t GridSize = 10;
    bool ShowGrid = false;
    TImageList Images = nullptr;  // handed to every new cell

    // Paints the book's colours dark or as stored from now on, at once.
    void setReadingColors(ReadingColors colors);
    ReadingColors readingColors() const { return readingColors_; }

    // The reader's zoom: 1 shows the cells, their titles and pictures at their own size.
    // Ignored while fitting to the window.
    void setZoom(double zoom);
    // Scales the cells, up or down, so that their rows fill the view's width.
    void setFitToWindow(bool fit);
    bool fitsToWindow() const { return fit_; }
    // The scale the cells are shown at: the zoom, or the one that fits the window.
    double scale() const { return scale_; }
    // Where a cell is shown, in view pixels.
    QRect viewRect(const TmmObjectBase& cell) const;

    // Renders the whole buffer now (what a repaint does before the screen is updated).
    void PaintBuffer();
    const QImage& buffer() const { return buffer_; }
    // The document point at the view's top-left corner.
    QPoint scrollPosition() const;
    // The scroll bars' position: the view pixel of the scaled document at the top-left.
    QPoint scrollOffset() const;
    const ContentExtent& contentExtent() const { return extent_; }
    QScrollBar* horizontalBar() const { return horizontalBar_; }
    QScrollBar* verticalBar() const { return verticalBar_; }

    // Milliseconds of a wrapping 32-bit clock, for the control's own double-click test.
    void setTickSource(std::function<uint32_t()> ticks) { ticks_ = std::move(ticks); }

signals:
    void mouseDown(Qt::MouseButton button, QPoint viewPoint);
    void mouseUp(Qt::MouseButton button, QPoint viewPoint);
    void mouseMoved(QPoint viewPoint);
    void doubleClicked();  // OnDoubleClick
    void scrolled();       // OnScroll
    void focusedCellChanged();
    void scaleChanged(double scale);

protected:
    // A cell whose caption is cut shows the whole caption as a tooltip.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ReadingColors readingColors_;

    void repaintView();
    // Arranges the cells when the control does so, works out the scale, then the bars.
    void relayout();
    void updateScale();
    double fitScale() const;
    void scrollIntoView(const TmmObjectBase& cell);
    void updateScrollBars();
    void placeScrollBars();
    void paintBackground(QPainter& painter);
    void paintGrid(QPainter& painter, const QRect& view);
    void paintSelectionFrame(QPainter& painter);
    void paintChrome(QPainter& painter);
    void focusCellAt(QPoint documentPoint);
    void focusCellByKey(size_t index);
    // The topmost cell under a document point whose title or body was hit; or null.
    TmmObjectBase* cellAt(QPoint documentPoint) const;
    QPoint toDocument(QPoint viewPoint) const;
    QRect toView(const QRect& documentRect) const;

    CellList cells_;
    TmmObjectBase* focusedCell_ = nullptr;
    int32_t cellsCreated_ = 0;
    QImage buffer_;
    ContentExtent extent_;
    QScrollBar* horizontalBar_;
    QScrollBar* verticalBar_;
    bool settingBars_ = false;
    double zoom_ = 1;
    bool fit_ = false;
    double scale_ = 1;
    uint32_t lastMouseDown_ = 0;
    bool ignoreUntilMouseUp_ = false;
    bool buttonDown_ = false;
    std::function<uint32_t()> ticks_;
};

}  // namespace qb
