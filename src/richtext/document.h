#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/diagnostic.h"
#include "core/large_block_allocator.h"
#include "richtext/colors.h"
#include "richtext/style_sheet.h"
#include "streaming/value.h"

// The rich-text document model: a flat list of items as the rich-text component keeps
// them, each flagged where it starts a paragraph or a line. A document owns its items;
// a table owns its cells and each cell owns its own document. Style numbers in items
// index the StyleSheet the document is shown with.
//
// Text forms: the text of text items is UTF-16, decoded once when the file is read (8-bit
// texts with the code page of their text style's charset); names, tags, hints and other
// "special strings" are UTF-8.
namespace qb::rich {

struct Document;

struct Checkpoint {
    std::string name;
    std::string tag;
    bool raiseEvent = false;
    bool persistent = false;
};

struct ExtraProperty {
    std::string key;
    std::string value;
};

struct TextRun {
    std::u16string text;
    // The file stored the text as Unicode; otherwise as 8-bit text in the code page of
    // its style's charset, which is how the writer stores it again.
    bool unicode = false;
    std::string hint;
};

enum class BreakStyle : uint8_t { Line, Rectangle, Sunken, Dotted, Dashed };

struct BreakLine {
    int32_t color = kColorNone;  // none: the default line colour
    BreakStyle style = BreakStyle::Line;
    int width = 1;
};

// An enumeration from the number a file stores for it; a number past `last` gives
// `fallback`.
template <typename Enum>
Enum enumOfNumber(int64_t number, Enum last, Enum fallback) {
    return number >= 0 && number <= static_cast<int64_t>(last) ? static_cast<Enum>(number)
                                                               : fallback;
}

// Where an inline object stands against its line, in the component's numbering.
enum class ObjectVAlign : uint8_t { Baseline, Middle, AbsTop, AbsBottom, AbsMiddle, Left, Right };

// A picture: the graphic's own file bytes, sniffed when shown.
struct Picture {
    std::string className;
    std::vector<uint8_t> data;
    bool bodySaved = true;  // false: the file kept only the item, not the graphic
    ObjectVAlign vAlign = ObjectVAlign::Baseline;
};
// A picture that is a link.
struct HotPicture : Picture {};

// An image of the application's image list.
struct ImageListImage {
    int imageListTag = 0;
    int imageIndex = 0;
    int hotImageIndex = 0;
};
struct Bullet : ImageListImage {};
struct Hotspot : ImageListImage {};  // a link

struct Tab {};

// A control: its class and its component stream as stored, with the root object's
// properties and its Width and Height when the stream can be read.
struct Control {
    std::string className;
    std::vector<uint8_t> stream;
    bool bodySaved = true;
    ObjectVAlign vAlign = ObjectVAlign::Baseline;
    int width = 0;
    int height = 0;
    std::vector<streaming::Property> properties;
};

struct ListMarker {
    int listNo = 0;
    int level = 0;
    int startFrom = 1;
    bool reset = false;
    std::u16string text;  // computed from the list level; files do not store it
};

// A label, a numbered sequence, a note or a note reference: a text shown in a text style.
struct Label {
    std::string text;  // UTF-8; for sequences the computed number, not stored in files
    int textStyle = 0;
    int minWidth = 0;
    Alignment alignment = Alignment::Left;  // left, right or centre
    bool protect = false;
    ObjectVAlign vAlign = ObjectVAlign::Baseline;
};
// The number of the footnote or endnote whose document holds it.
struct NoteReference : Label {};

enum class NumberType : uint8_t { Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

struct Sequence {
    Label label;
    std::string sequenceName;
    NumberType numberType = NumberType::Decimal;
    bool reset = false;
    int startFrom = 1;
    std::string format;
};

struct Note {
    Label label;
    bool reset = false;
    int startFrom = 1;
    // The label's text is a mark the file gave instead of a number; such a note takes
    // no number.
    bool customMark = false;
    std::unique_ptr<Document> document;
};
struct Footnote : Note {};
struct Endnote : Note {};

enum class CellVAlign : uint8_t { Top, Middle, Bottom, OfRow };

struct TableCell {
    int row = 0, column = 0;
    int colSpan = 1, rowSpan = 1;
    int32_t color = kColorNone;
    int32_t borderColor = kColorNone;
    int32_t borderLightColor = kColorNone;
    int bestWidth = 0;  // > 0 pixels, < 0 percent, 0 automatic
    int bestHeight = 0;
    std::array<bool, 4> visibleBorders{true, true, true, true};  // left, top, right, bottom
    CellVAlign vAlign = CellVAlign::OfRow;
    std::string hint;
    std::vector<uint8_t> backgroundImage;  // graphic bytes
    std::unique_ptr<Document> document;    // never null
};

// How a table or its cells draw their borders, in the component's numbering.
enum class TableBorderStyle : uint8_t { Raised, Lowered, Color, RaisedColor, LoweredColor };

struct Table {
    int rowCount = 0;
    int columnCount = 0;
    std::vector<TableCell> cells;  // row-major, covered slots have none
    int32_t color = kColorWindow;
    int bestWidth = 0;
    int borderWidth = 0;
    int32_t borderColor = kColorWindowText;
    int32_t borderLightColor = kColorBtnHighlight;
    TableBorderStyle borderStyle = TableBorderStyle::Raised;
    int cellBorderWidth = 0;
    int32_t cellBorderColor = kColorWindowText;
    int32_t cellBorderLightColor = kColorBtnHighlight;
    TableBorderStyle cellBorderStyle = TableBorderStyle::Lowered;
    int cellHPadding = 1, cellVPadding = 1;
    int cellHSpacing = 2, cellVSpacing = 2;
    int borderHSpacing = 2, borderVSpacing = 2;
    int headingRowCount = 0;
    std::array<bool, 4> visibleBorders{true, true, true, true};
    std::string textRowSeparator = "\r\n";
    std::string textColSeparator = "\r\n";
    std::vector<CellVAlign> rowVAlign;  // per row; empty: all top
    std::vector<uint8_t> backgroundImage;

    const TableCell* cellAt(int row, int column) const;  // the cell whose slot this is
};

// The kinds of items, in the order of ItemPayload's alternatives: an item's kind is the
// index of its payload.
enum class ItemKind : uint8_t {
    Text,
    Break,
    Picture,
    HotPicture,
    Hotspot,
    Bullet,
    Control,
    ListMarker,
    Tab,
    Table,
    Label,
    Sequence,
    Footnote,
    Endnote,
    NoteReference
};

// Rare large payloads live on the heap, so that items stay small: a page holds many.
using ItemPayload =
    std::variant<TextRun, BreakLine, Picture, HotPicture, Hotspot, Bullet, std::unique_ptr<Control>,
                 ListMarker, Tab, std::unique_ptr<Table>, Label, std::unique_ptr<Sequence>,
                 Footnote, Endnote, NoteReference>;

static_assert(std::is_same_v<std::variant_alternative_t<size_t(ItemKind::Table), ItemPayload>,
                             std::unique_ptr<Table>>);
static_assert(std::variant_size_v<ItemPayload> == size_t(ItemKind::NoteReference) + 1);

// What few items carry: kept apart, so that the many items without them stay small.
struct ItemAttributes {
    std::string tag;   // UTF-8; link targets live here
    std::string name;  // non-text items: the application's name for the item
    std::vector<ExtraProperty> extras;
};

struct Item {
    int styleNo = 0;  // text style: text items, tabs; labels keep theirs in the payload
    int paraNo = 0;   // paragraph style of the paragraph the item is in
    bool startsParagraph = true;
    bool startsLine = false;  // a soft line break inside the paragraph before this item
    bool pageBreakBefore = false;
    std::unique_ptr<Checkpoint> checkpoint;
    ItemPayload payload;

    Item() = default;
    explicit Item(ItemPayload p) : payload(std::move(p)) {}

    // Empty when the item has none. Setting an empty value to an item without
    // attributes allocates nothing.
    const std::string& tag() const;
    void setTag(std::string tag);
    const std::string& name() const;
    void setName(std::string name);
    const std::vector<ExtraProperty>& extras() const;
    void setExtras(std::vector<ExtraProperty> extras);
    void addExtra(std::string key, std::string value);
    const std::string* extra(std::string_view key) const;

    ItemKind kind() const { return static_cast<ItemKind>(payload.index()); }
    bool isText() const { return kind() == ItemKind::Text; }
    const TextRun& text() const { return std::get<TextRun>(payload); }
    TextRun& text() { return std::get<TextRun>(payload); }
    const Table* table() const;
    const Control* control() const;
    const Sequence* sequence() const;
    Sequence* sequence();
    const Picture* picture() const;       // pictures and hot pictures
    const ImageListImage* image() const;  // bullets and hotspots
    const Note* note() const;             // footnotes and endnotes
    const Label* label() const;           // labels, sequences, notes and note references

private:
    ItemAttributes& attributes();

    std::unique_ptr<ItemAttributes> attributes_;
};

// Where the background picture goes, in the file's numbering.
enum class BackgroundStyle : uint8_t {
    Color,  // no picture
    Stretched,
    Tiled,
    TiledScrolling,  // tiles that scroll with the text
    Centered,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

struct Background {
    BackgroundStyle style = BackgroundStyle::Color;
    int32_t color = kColorNone;
    std::string className;
    std::vector<uint8_t> picture;
};

struct Layout {
    int leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    int minTextWidth = 0, maxTextWidth = 0;
    int biDiMode = 0;
};

// A header or footer of printed pages: kept with the page, but not part of its text.
enum class PageMarginKind : uint8_t { Header, Footer };
enum class PageSelection : uint8_t { All, Left, Right, First };

struct PageMarginText {
    PageMarginKind kind = PageMarginKind::Header;
    PageSelection pages = PageSelection::All;
    std::unique_ptr<Document> document;  // never null
};

struct Document {
    std::vector<Item, LargeBlockAllocator<Item>> items;
    std::optional<Checkpoint> endCheckpoint;
    // Only the root document of a page carries these.
    std::optional<Background> background;
    std::optional<Layout> layout;
    std::vector<std::string> properties;
    std::vector<ExtraProperty> parameters;
    std::vector<PageMarginText> pageMargins;

    Item& append(ItemPayload payload);
};

// The text of a text item; empty for other items.
const std::u16string& itemText(const Item& item);

}  // namespace qb::rich
