#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "richtext/colors.h"

// The style sheet of a rich-text page: text styles, paragraph styles and list styles,
// each addressed by its index from the document's items. Field defaults are the ones
// a style collection leaves out when a property keeps its declared default.
namespace qb::rich {

enum FontStyleBits : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
enum class SubSuper : uint8_t { Normal, Subscript, Superscript };
enum class Alignment : uint8_t { Left, Right, Center, Justify };

struct TextStyle {
    std::string name = "Font Style";  // UTF-8
    std::string fontName = "Arial";   // UTF-8
    int size = 10;                    // points
    int charset = 1;                  // DEFAULT_CHARSET
    uint8_t fontStyle = 0;            // FontStyleBits
    int vShift = 0;                   // percent of the text height, up
    int32_t color = kColorWindowText;
    int32_t backColor = kColorNone;
    int32_t hoverColor = kColorNone;
    int32_t hoverBackColor = kColorNone;
    bool jump = false;
    int charScale = 100;
    int charSpacing = 0;
    SubSuper subSuper = SubSuper::Normal;
    bool overline = false;
    bool allCaps = false;
    int underlineType = 0;
    int32_t underlineColor = kColorNone;
    bool unicode = false;
    bool htmlCode = false;
    bool rtfCode = false;
    int biDiMode = 0;
    int language = 0;
    int nextStyleNo = -1;

    bool bold() const { return fontStyle & kBold; }
    bool italic() const { return fontStyle & kItalic; }
    bool underline() const { return fontStyle & kUnderline; }
    bool strikeOut() const { return fontStyle & kStrikeOut; }
    // Equal in everything that shows; the name and editor bookkeeping are left out.
    bool looksLike(const TextStyle& other) const;
};

enum class TabAlign : uint8_t { Left, Right, Center };

struct TabStop {
    int position = 0;  // pixels
    TabAlign align = TabAlign::Left;
    std::string leader;
    bool operator==(const TabStop&) const = default;
};

// In the component's numbering.
enum class ParaBorderStyle : uint8_t { None, Single, Double, Triple, ThickInside, ThickOutside };

struct ParaBorder {
    ParaBorderStyle style = ParaBorderStyle::None;
    int width = 1;
    int internalWidth = 1;
    int32_t color = kColorWindowText;
    std::array<bool, 4> visible{true, true, true, true};  // left, top, right, bottom
    std::array<int, 4> offsets{0, 0, 0, 0};
    bool operator==(const ParaBorder&) const = default;
};

enum class LineSpacingType : uint8_t { Percent, SpaceBetween, AtLeast, Exact };

struct ParaStyle {
    std::string name = "Paragraph Style";
    int firstIndent = 0, leftIndent = 0, rightIndent = 0;  // pixels
    int spaceBefore = 0, spaceAfter = 0;
    Alignment alignment = Alignment::Left;
    ParaBorder border;
    int32_t backColor = kColorNone;
    std::array<int, 4> backOffsets{0, 0, 0, 0};
    int lineSpacing = 100;
    LineSpacingType lineSpacingType = LineSpacingType::Percent;
    bool noWrap = false;
    bool keepTogether = false;
    bool keepWithNext = false;
    int biDiMode = 0;
    std::vector<TabStop> tabs;
    int nextParaNo = -1;
    int defStyleNo = -1;

    bool looksLike(const ParaStyle& other) const;
};

enum class ListType : uint8_t {
    Bullet,
    Picture,
    ImageList,
    Decimal,
    LowerAlpha,
    UpperAlpha,
    LowerRoman,
    UpperRoman,
    ImageListCounter,
    UnicodeBullet
};

struct ListLevel {
    ListType type = ListType::Bullet;
    int startFrom = 1;
    int imageIndex = 0;
    int imageListTag = 0;
    int leftIndent = 0;
    int firstIndent = 10;
    int markerIndent = 0;
    int markerAlignment = 0;
    std::u16string formatString = u"\u00B7";
    std::u16string formatStringW;
    bool hasFont = false;
    std::string fontName = "Arial";
    int fontHeight = 0;  // 0: 8 pt; negative: character height in pixels
    int fontCharset = 1;
    int32_t fontColor = kColorWindowText;
    uint8_t fontStyle = 0;
    bool continuous = true;
    bool levelReset = true;
    std::vector<uint8_t> picture;  // class name and graphic, as stored
    bool operator==(const ListLevel&) const = default;
};

struct ListStyle {
    std::string name = "List Style";
    std::vector<ListLevel> levels;
    bool oneLevelPreview = false;
    int listId = 0;

    bool looksLike(const ListStyle& other) const;
};

struct StyleSheet {
    std::vector<TextStyle> textStyles;
    std::vector<ParaStyle> paraStyles;
    std::vector<ListStyle> listStyles;

    // The component's own starting collections, used when neither the document
    // nor its container brings styles.
    static StyleSheet fallback();
    // The page viewer's design-time sheet (Verdana text styles, four alignments).
    static StyleSheet pageDefaults();
    // The hidden editor's sheet used for word delivery and plain-text export.
    static StyleSheet hiddenEditorDefaults();

    const TextStyle& textStyle(int index) const;  // out of range: style 0 (or a default)
    const ParaStyle& paraStyle(int index) const;
};

// A text size in points scaled by percent/100: truncated toward zero, at least 4.
int zoomedSize(int size, int percent);

// Index of a text style that looks like `style`, appending it when none does.
int findOrAddTextStyle(StyleSheet& sheet, const TextStyle& style);
int findOrAddParaStyle(StyleSheet& sheet, const ParaStyle& style);

}  // namespace qb::rich
