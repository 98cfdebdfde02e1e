/*
 * Works out which logical rectangle of a metafile is shown and its size in pixels. A placeable
 * file is laid out from its header alone; any other is played into a canvas that records
 * coordinates instead of drawing. The result then passes through shared minimum and size checks.
 */
#include "pictures/wmf_frame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/error.h"
#include "pictures/argb_image.h"
#include "pictures/wmf_reader.h"

namespace qb {
namespace {

// Learns the first window drawn in and the bounds of every figure, without drawing.
class FrameFinder final : public WmfCanvas {
public:
    // Stays empty until a figure is drawn while a window is set.
    std::optional<WmfRect> window;
    // Starts inside out so that the first point sets all four sides; left greater than right means
    // no point was seen.
    WmfRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

    void polygons(const WmfState& s, const std::vector<std::vector<WmfPoint>>& rings) override {
        for (const auto& ring : rings) cover(s, ring);
    }
    void polyline(const WmfState& s, const std::vector<WmfPoint>& points) override {
        cover(s, points);
    }
    void rectangle(const WmfState& s, const WmfRect& box, WmfPoint) override { cover(s, box); }
    void ellipse(const WmfState& s, const WmfRect& box) override { cover(s, box); }
    // Only the reference point counts, as the text is not measured here.
    void text(const WmfState& s, WmfPoint at, const std::u16string&, const WmfRect*) override {
        cover(s, {at});
    }
    void bitmap(const WmfState& s, const WmfRect& target, const WmfRect&,
                const std::vector<uint8_t>&) override {
        cover(s, target);
    }

private:
    void cover(const WmfState& s, const WmfRect& box) {
        cover(s, {{box.left, box.top}, {box.right, box.bottom}});
    }
    // The window is taken when something is drawn, not when it is set, so windows replaced before
    // any drawing are ignored. Once found it is kept, while the bounds go on growing.
    void cover(const WmfState& s, const std::vector<WmfPoint>& points) {
        if (s.hasWindow && !window)
            window =
                WmfRect{s.windowOrigin.x, s.windowOrigin.y, s.windowOrigin.x + s.windowExtent.x,
                        s.windowOrigin.y + s.windowExtent.y};
        for (WmfPoint p : points) {
            bounds.left = std::min(bounds.left, p.x);
            bounds.top = std::min(bounds.top, p.y);
            bounds.right = std::max(bounds.right, p.x);
            bounds.bottom = std::max(bounds.bottom, p.y);
        }
    }
};

// The distance without its sign, so a window running from 1000 to -1000 still measures 2000. The
// 64-bit difference cannot overflow.
int64_t span(int from, int to) {
    return std::llabs(int64_t{to} - from);
}

}  // namespace

WmfLayout layOutWmf(std::span<const uint8_t> data) {
    WmfHeader header = readWmfHeader(data);
    WmfLayout layout;
    int64_t width = 0, height = 0;
    if (header.placeable) {
        layout.frame = header.frame;
        // At 1440 units per inch, a frame 1440 units wide gives 96 pixels.
        width =
            std::lround(span(header.frame.left, header.frame.right) * 96.0 / header.unitsPerInch);
        height =
            std::lround(span(header.frame.top, header.frame.bottom) * 96.0 / header.unitsPerInch);
    } else {
        FrameFinder finder;
        playWmf(data, finder);
        layout.frame = finder.window ? *finder.window : finder.bounds;
        // With no physical unit known, one logical unit counts as one pixel.
        width = span(layout.frame.left, layout.frame.right);
        height = span(layout.frame.top, layout.frame.bottom);
        // Nothing was drawn: the bounds are still inside out and would measure as a huge picture,
        // so the size is set to zero for the check below.
        if (!finder.window && finder.bounds.left > finder.bounds.right) width = height = 0;
        int64_t longer = std::max(width, height);
        // Scales both sides by the same factor: 4096 × 2048 becomes 1024 × 512. The minimum of 1
        // keeps a thin side from rounding away, as in 5000 × 2. `layout.frame` keeps its logical
        // units.
        if (longer > kMaxNaturalSide) {
            width = std::max<int64_t>(1, width * kMaxNaturalSide / longer);
            height = std::max<int64_t>(1, height * kMaxNaturalSide / longer);
        }
    }
    // A picture of one line is still shown, one pixel across.
    if (width > 0 || height > 0)
        width = std::max<int64_t>(width, 1), height = std::max<int64_t>(height, 1);
    checkPictureSize(width, height, -1, "the metafile");
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    return layout;
}

}  // namespace qb
