#pragma once

#include <QAbstractScrollArea>
#include <QImage>

namespace qb {

// The image view of doodle and image notes: shows its 32-bit bitmap at its scale (one
// to one at first), or fitted whole into the view, centred while it is smaller than
// the view and with scroll bars where it is larger. Transparent pixels show the window
// colour behind them.
class TImgView32 : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TImgView32(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return bitmap_; }
    // Replaces the bitmap; a null image shows nothing (a 0 × 0 bitmap).
    void SetBitmap(QImage bitmap);

    // Where the bitmap's top-left pixel is drawn in the viewport.
    QPoint bitmapOrigin() const;

    // The reader's zoom: 1 is one to one. Ignored while fitting to the window.
    void setScale(double scale);
    // Scales the bitmap, up or down, so that it shows whole in the view.
    void setFitToWindow(bool fit);
    // The bitmap's size on screen.
    QSize shownSize() const;
    bool fitsToWindow() const { return fit_; }
    // The bitmap's scale on screen: the zoom, or the one that fits the window.
    double shownScale() const;
    // Shows the bitmap dimmed (for reading in the dark) or as it is; the bitmap itself
    // is kept.
    void setDimmed(bool dimmed);

signals:
    void shownScaleChanged(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();

    QImage bitmap_;
    QImage dimmed_;  // the bitmap as shown while dimmed; null otherwise
    bool dim_ = false;
    double scale_ = 1;
    bool fit_ = false;
    double announcedScale_ = 1;
};

}  // namespace qb
