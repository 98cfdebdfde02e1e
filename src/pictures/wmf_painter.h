#pragma once

#include <QPainter>
#include <QRectF>

#include "pictures/wmf_canvas.h"

namespace qb {

// Draws a Windows metafile's records with a QPainter: the window (or, where the file sets
// none, `frame`) is mapped onto `target`. The painter must outlive this object.
class WmfPainter final : public WmfCanvas {
public:
    WmfPainter(QPainter& painter, const WmfRect& frame, const QRectF& target);

    void polygons(const WmfState& state, const std::vector<std::vector<WmfPoint>>& rings) override;
    void polyline(const WmfState& state, const std::vector<WmfPoint>& points) override;
    void rectangle(const WmfState& state, const WmfRect& box, WmfPoint corner) override;
    void ellipse(const WmfState& state, const WmfRect& box) override;
    void text(const WmfState& state, WmfPoint at, const std::u16string& text,
              const WmfRect* opaqueBox) override;
    void bitmap(const WmfState& state, const WmfRect& target, const WmfRect& source,
                const std::vector<uint8_t>& bmpFile) override;

private:
    QTransform toDevice(const WmfState& state) const;
    // Saves the painter and sets the mapping, pen and brush of `state`.
    void begin(const WmfState& state);

    QPainter& painter_;
    WmfRect frame_;
    QRectF target_;
};

}  // namespace qb
