#pragma once

#include <QAbstractScrollArea>
#include <QImage>

#include "drawing/doodle_picture.h"
#include "streaming/object.h"

namespace qb::drawing {

// A doodle embedded in rich text: a picture shown at Scale, centred when it is smaller
// than the control, panned with the left mouse button or the scroll bars. The painting
// tools of the authoring product are not part of it.
class TKaruPaint : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TKaruPaint(QWidget* parent = nullptr);

    void setPicture(const DoodlePicture& picture);
    const QImage& picture() const { return picture_; }
    double Scale() const { return scale_; }
    void setScale(double scale);
    bool centring() const { return centring_; }
    void setCentring(bool centring);

    // Applies "Bitmap.Data", "Scale" and "Color" of the control's object record; a
    // damaged picture shows nothing. Placement is the embedding page's business.
    void applyStoredProperties(const streaming::Object& record);

    void CentreOn(double x, double y);
    void PlacePicture();
    void UpdatePaintScrollBars();

    QPoint scrollOffset() const { return {scroll_.x, scroll_.y}; }
    QPoint picturePosition() const { return {placement_.x, placement_.y}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void pictureChanged();
    void barAction(Qt::Orientation orientation, int action);
    QSize scaledSize() const;
    int scaledMargin() const;

    QImage picture_;
    double scale_ = 1;
    int margin_ = 0;
    bool centring_ = true;
    DoodlePlacement scroll_;
    DoodlePlacement placement_;
    bool pressed_ = false;
    QPoint last_;
    bool updatingBars_ = false;
};

}  // namespace qb::drawing
