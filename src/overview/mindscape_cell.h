#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

namespace qb {

// The icons a cell may show: the navigator's image list, owned by the main window,
// which outlives the overview; index -1 means none.
using TImageList = const std::vector<QIcon>*;

// A font with the colour its text is drawn in.
struct CellFont {
    QFont font;
    QColor color = Qt::black;
};

// Where a cell's picture goes in its body.
enum TPicturePosition : int32_t {
    ppLeft = 0,
    ppRight = 1,
    ppTop = 2,
    ppBottom = 3,
    ppTiled = 4,
    ppCentered = 5,
    ppStretched = 6,
};

// Cells taken from a book are held within these bounds, so that sums of positions
// and sizes never overflow.
inline constexpr int32_t kMaxCellSide = 1 << 16;
inline constexpr int32_t kMaxCellCoordinate = 1 << 24;

inline int32_t clampCellCoordinate(int64_t v) {
    return static_cast<int32_t>(v < -kMaxCellCoordinate  ? -kMaxCellCoordinate
                                : v > kMaxCellCoordinate ? kMaxCellCoordinate
                                                         : v);
}

inline constexpr int32_t DefaultCellWidth = 100;
inline constexpr int32_t DefaultCellHeight = 75;

// One cell of the overview: a child note drawn as a box with title band, body, optional
// footer, border and soft shadow. Colours are 32-bit ARGB. Owned by its TMindscape.
struct TmmObjectBase {
    int32_t Id = 0;
    QString UniqueName;
    bool Selected = false;
    bool Moving = false;
    QString Caption;
    QString Text;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = DefaultCellWidth;
    int32_t Height = DefaultCellHeight;
    int32_t MinWidth = 20;
    int32_t MinHeight = 20;
    bool ShowCaption = true;
    bool ShowText = true;
    bool ShowFooter = false;
    uint32_t CaptionColor = 0xFFFFFF00;
    uint32_t BodyColor = 0xFFFFFFFF;
    uint32_t FooterColor = 0xFFBFBFBF;
    bool ShowBorder = true;
    uint32_t BorderColor = 0xFF000000;
    int32_t BorderWidth = 2;
    bool ShowShadow = false;
    uint32_t ShadowColor = 0xFF7F7F7F;
    int32_t ShadowOffsetX = 15;
    int32_t ShadowOffsetY = 15;
    int32_t ShadowOpacity = 128;
    int32_t ShadowBlur = 10;
    // Built on the cell's first paint with a shadow and kept (premultiplied).
    QImage ShadowBitmap;
    bool ShadowBuilt = false;
    int32_t ImageIndex = 0;
    TImageList Images = nullptr;
    CellFont CaptionFont{QFont(QStringLiteral("Verdana"), 8)};
    CellFont TextFont{QFont(QStringLiteral("Tahoma"), 8)};
    QImage Picture;
    bool HasPicture = false;
    int32_t PicturePosition = ppLeft;

    QRect rect() const { return QRect(Left, Top, Width, Height); }
};

}  // namespace qb
