#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

// Logical coordinates of a Windows metafile (16-bit in the file).
struct WmfPoint {
    int x = 0;
    int y = 0;
};

struct WmfRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Colours are Windows colour values, 0x00BBGGRR.
struct WmfPen {
    int style = 0;  // PS_SOLID 0, DASH 1, DOT 2, DASHDOT 3, DASHDOTDOT 4, NULL 5, INSIDEFRAME 6
    int width = 0;  // logical units; 0 draws one device pixel wide
    uint32_t color = 0;
};

struct WmfBrush {
    int style = 0;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, pattern brushes 3 and 5
    uint32_t color = 0xFFFFFF;
    int hatch = 0;                 // HS_HORIZONTAL 0 ... HS_DIAGCROSS 5
    std::vector<uint8_t> pattern;  // pattern brushes: a complete BMP file
};

struct WmfFont {
    int height = 12;     // logical units; negative: the character height without leading
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    std::string face;  // in the font's character set
};

// What a drawing record is drawn with: the objects selected and the device context's
// settings at that moment.
struct WmfState {
    WmfPen pen;
    WmfBrush brush;
    WmfFont font;
    uint32_t textColor = 0;
    uint32_t backgroundColor = 0xFFFFFF;
    bool opaqueBackground = true;
    int textAlign = 0;  // TA_* flags
    bool windingFill = false;
    bool hasWindow = false;  // false: the picture's frame stands for the window
    WmfPoint windowOrigin;
    WmfPoint windowExtent{1, 1};
    WmfPoint position;  // the current position (MoveTo, LineTo, TA_UPDATECP)
};

// Receives the drawing of a metafile with every object resolved, in logical coordinates.
class WmfCanvas {
public:
    virtual ~WmfCanvas() = default;
    // Closed figures filled together (alternate or winding) and outlined.
    virtual void polygons(const WmfState& state,
                          const std::vector<std::vector<WmfPoint>>& rings) = 0;
    virtual void polyline(const WmfState& state, const std::vector<WmfPoint>& points) = 0;
    // `corner` is the rounded corners' ellipse, (0, 0) for square corners.
    virtual void rectangle(const WmfState& state, const WmfRect& box, WmfPoint corner) = 0;
    virtual void ellipse(const WmfState& state, const WmfRect& box) = 0;
    // `opaqueBox`, when not null, is filled with the background colour first.
    virtual void text(const WmfState& state, WmfPoint at, const std::u16string& text,
                      const WmfRect* opaqueBox) = 0;
    // `bmpFile` is a complete BMP file; `source` is in its pixels.
    virtual void bitmap(const WmfState& state, const WmfRect& target, const WmfRect& source,
                        const std::vector<uint8_t>& bmpFile) = 0;
};

}  // namespace qb
