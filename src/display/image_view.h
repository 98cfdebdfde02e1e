#pragma once

#include <QAbstractScrollArea>
#include <QImage>

namespace qb {

// The image view of doodle and image notes: shows its 32-bit bitmap one to one,
// centred while it is smaller than the view and with scroll bars where it is larger.
// Transparent pixels show the window colour behind them.
class TImgView32 : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TImgView32(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return bitmap_; }
    // Replaces the bitmap; a null image shows nothing (a 0 × 0 bitmap).
    void SetBitmap(QImage bitmap);

    // Where the bitmap's top-left pixel is drawn in the viewport.
    QPoint bitmapOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();

    QImage bitmap_;
};

}  // namespace qb
