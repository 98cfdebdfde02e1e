#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "core/byte_writer.h"
#include "pictures/wmf_canvas.h"

namespace qb {

// Writes Windows metafiles record by record, for tests, fuzz seeds and samples. Colours
// are Windows colour values (0x00BBGGRR); objects are numbered in the order they are made.
class WmfWriter {
public:
    // A record of `function` with its parameters as 16-bit words, in the file's order.
    void record(uint16_t function, std::initializer_list<int> words);
    void record(uint16_t function, std::span<const uint8_t> parameters);

    void setWindow(const WmfRect& window);
    void createPen(int style, int width, uint32_t color);
    void createBrush(int style, uint32_t color, int hatch = 0);
    void createFont(int height, std::string_view face, int charset = 0);
    void selectObject(int index);
    void rectangle(const WmfRect& box);
    void ellipse(const WmfRect& box);
    void polygon(const std::vector<WmfPoint>& points);
    void textOut(WmfPoint at, std::string_view text);
    // Stretches the whole of a device-independent bitmap `width` × `height` over `target`.
    void stretchDib(const WmfRect& target, int width, int height, std::span<const uint8_t> dib);

    // The metafile, plain, or behind a placeable header giving its frame and scale.
    std::vector<uint8_t> finish() const;
    std::vector<uint8_t> finishPlaceable(const WmfRect& frame, int unitsPerInch) const;

private:
    ByteWriter records_;
    int objects_ = 0;
    uint32_t largestRecord_ = 0;
};

// Writes enhanced metafiles record by record, for tests, fuzz seeds and samples.
class EmfWriter {
public:
    // A record of `type` with its parameters as 32-bit values.
    void record(uint32_t type, std::initializer_list<uint32_t> values);
    // The metafile with its header: `frame` in hundredths of a millimetre, `bounds` in
    // pixels (both inclusive), and the end-of-file record.
    std::vector<uint8_t> finish(const WmfRect& frame, const WmfRect& bounds) const;

private:
    ByteWriter records_;
    uint32_t count_ = 0;
};

}  // namespace qb
