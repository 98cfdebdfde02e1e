/*
 * Blurs an image in place with two one-dimensional passes, rows first and then columns over their
 * result. Up to rounding this equals a two-dimensional Gaussian at far less work per pixel. Both
 * passes share one weight table and one scratch buffer.
 */
#include "overview/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb {
namespace {

// Needs a radius above 0, or the table size would be negative. Radius 2.5 gives reach 3 and five
// weights, for offsets −2 to 2; a radius up to 1 gives the single weight 1.
std::vector<float> kernel(double radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    std::vector<float> weights(2 * reach - 1);
    double sum = 0;
    for (int i = -(reach - 1); i <= reach - 1; ++i) {
        double w = std::exp(-2.0 * (i / radius) * (i / radius));
        weights[i + reach - 1] = static_cast<float>(w);
        sum += w;
    }
    for (auto& w : weights) w = static_cast<float>(w / sum);
    return weights;
}

// Blurs `count` samples spaced `stride` apart, four channels each, through `line`.
void blurLine(uint32_t* first, int count, int stride, const std::vector<float>& weights,
              std::vector<float>& line) {
    const int reach = static_cast<int>(weights.size() / 2);
    const int padded = count + 2 * reach;
    line.resize(static_cast<size_t>(padded) * 4);
    for (int i = 0; i < padded; ++i) {
        // The whole line is copied before any pixel is written, so blurred values never feed into
        // their neighbours.
        uint32_t p = first[static_cast<ptrdiff_t>(std::clamp(i - reach, 0, count - 1)) * stride];
        for (int c = 0; c < 4; ++c) line[i * 4 + c] = static_cast<float>((p >> (8 * c)) & 0xFF);
    }
    for (int i = 0; i < count; ++i) {
        float acc[4] = {0, 0, 0, 0};
        const float* src = &line[static_cast<size_t>(i) * 4];
        for (size_t k = 0; k < weights.size(); ++k)
            for (int c = 0; c < 4; ++c) acc[c] += weights[k] * src[k * 4 + c];
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= static_cast<uint32_t>(std::clamp(acc[c] + 0.5f, 0.0f, 255.0f)) << (8 * c);
        first[static_cast<ptrdiff_t>(i) * stride] = out;
    }
}

}  // namespace

void gaussianBlur(QImage& image, double radius) {
    if (radius <= 0 || image.isNull()) return;
    const auto weights = kernel(radius);
    const int width = image.width(), height = image.height();
    // Counted in pixels, not bytes, because it steps a uint32_t pointer from one row to the next.
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    std::vector<float> line;
    for (int y = 0; y < height; ++y)
        blurLine(pixels + static_cast<ptrdiff_t>(y) * stride, width, 1, weights, line);
    for (int x = 0; x < width; ++x) blurLine(pixels + x, height, stride, weights, line);
}

}  // namespace qb
