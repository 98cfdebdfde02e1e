#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "drawing/block_document.h"
#include "drawing/viewer_layout.h"

namespace qb::drawing {

// Shows one block document on a scrollable canvas: page on a desk or blank canvas,
// optional grid and rulers. Paints into a back buffer and copies it to the screen. It
// owns its document and never edits it.
//
// Scroll bars count hundredths of a document unit. Repaint requests from the document
// arrive as queued events and are merged into one clipped render.
class TBlockViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TBlockViewer(QWidget* parent = nullptr);
    ~TBlockViewer() override;

    // Replaces the document by one read from `data`: binary from `position`, else the
    // text form and then the binary form from the start. A damaged drawing shows what was
    // read before the fault; document()->diagnostics says what went wrong and where.
    void LoadFromStream(std::span<const uint8_t> data, size_t position = 0);
    // WriteBinary of the current document; nothing without one.
    std::vector<uint8_t> SaveToStream() const;
    // Takes the document, converts it to the viewer's unit, sets the grid spacing and the
    // repaint hooks, lays out and resets the view.
    void SetDocument(std::unique_ptr<BlockDocument> document);
    BlockDocument* document() const { return document_.get(); }

    float Scale() const { return scale_; }
    void setScale(float scale);
    // Shows the whole page in the view, scaled up or down, instead of at Scale.
    void setFitToWindow(bool fit);
    bool fitsToWindow() const { return fit_; }
    // The scale the page is shown at: Scale, or the one that fits the window.
    double shownScale() const;
    TGridKind GridKind() const { return gridKind_; }
    void setGridKind(TGridKind value) {
        repaintIfChanged(std::exchange(gridKind_, value) != value);
    }
    double GridHSize() const { return gridH_; }
    void setGridHSize(double value) { repaintIfChanged(std::exchange(gridH_, value) != value); }
    double GridVSize() const { return gridV_; }
    void setGridVSize(double value) { repaintIfChanged(std::exchange(gridV_, value) != value); }
    bool ShowAsOutlines() const { return showAsOutlines_; }
    void setShowAsOutlines(bool value) {
        repaintIfChanged(std::exchange(showAsOutlines_, value) != value);
    }
    bool ShowGrid() const { return showGrid_; }
    void setShowGrid(bool value) { repaintIfChanged(std::exchange(showGrid_, value) != value); }
    bool ShowRulers() const { return showRulers_; }
    void setShowRulers(bool show);
    TViewKind ViewKind() const { return viewKind_; }
    void setViewKind(TViewKind kind);
    UnitType unitType() const { return unit_; }
    void setUnitType(UnitType unit);
    bool Smooth() const { return smooth_; }
    void setSmooth(bool value) { repaintIfChanged(std::exchange(smooth_, value) != value); }
    // The document's paper; setting a kind loads its preset in the document's unit.
    PaperKind Paper() const;
    void setPaper(PaperKind kind);
    PaperOrientation Orientation() const;
    void setOrientation(PaperOrientation orientation);

    // Conversions through the current page transform (unit and Scale included).
    double pixelsPerUnit() const;
    double PixelsToUnits(double pixels) const { return pixels / pixelsPerUnit(); }
    int UnitsToPixels(double units) const;
    QPointF DocToDevice(double x, double y) const;
    QPointF DeviceToDoc(double px, double py) const;

    const ViewerLayout& viewLayout() const { return layout_; }
    QPointF scrollPosition() const { return {scrollX_, scrollY_}; }
    int currentRulerStep() const { return rulerStep_; }
    // How many renders ran, whole or clipped (for tests of the merged repaints).
    int renderCount() const { return renderCount_; }

    void UpdateLayout();
    void RefreshView();
    void UpdateScrollBars();
    // Renders the back buffer, clipped to `clip` when given.
    void renderBackBuffer(const std::optional<QRegion>& clip);
    const QImage& backBuffer() const { return buffer_; }

signals:
    void shownScaleChanged(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void customEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void repaintIfChanged(bool changed);
    void postRepaint(std::optional<QRect> rect);
    void setHooks();
    void paintRulers(QPainter& painter);
    void resizeBuffer();
    void scrollTo(double x, double y);
    void announceScale();

    std::unique_ptr<BlockDocument> document_;
    QImage buffer_;
    ViewerLayout layout_;
    double scrollX_ = 0;
    double scrollY_ = 0;
    int rulerStep_ = 1;
    QPoint mouse_{-1, -1};
    std::vector<std::optional<QRect>> pendingRepaints_;
    bool updatingBars_ = false;
    int renderCount_ = 0;

    float scale_ = 1;
    bool fit_ = false;
    double announcedScale_ = 0;
    TGridKind gridKind_ = TGridKind::gkAuto;
    double gridH_ = 0.05;
    double gridV_ = 0.05;
    bool showAsOutlines_ = false;
    bool showGrid_ = false;
    bool showRulers_ = true;
    TViewKind viewKind_ = TViewKind::vkPage;
    UnitType unit_ = UnitType::Inch;
    bool smooth_ = true;
};

}  // namespace qb::drawing
