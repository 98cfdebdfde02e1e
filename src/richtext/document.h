#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/diagnostic.h"
#include "richtext/colors.h"
#include "streaming/value.h"

// The rich-text document model: a flat list of items as the rich-text component keeps
// them, each flagged where it starts a paragraph or a line. A document owns its items;
// a table owns its cells and each cell owns its own document. Style numbers in items
// index the StyleSheet the document is shown with.
//
// Text forms: 8-bit texts keep their bytes (decoded with the code page of their text
// style's charset when shown); Unicode texts are UTF-16; names, tags, hints and other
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
    bool unicode = false;
    std::string bytes;    // when !unicode
    std::u16string wide;  // when unicode
    std::string hint;
};

struct BreakLine {
    int32_t color = kColorNone;  // none: the default line colour
    int style = 0;               // 0 line, 1 rectangle, 2 sunken, 3 dotted, 4 dashed
    int width = 1;
};

// A picture or a hot picture: the graphic's own file bytes, sniffed when shown.
struct Picture {
    std::string className;
    std::vector<uint8_t> data;
    bool bodySaved = true;  // false: the file kept only the item, not the graphic
    int vAlign = 0;
};

// A bullet or a hotspot: an image of the application's image list.
struct ImageListImage {
    int imageListTag = 0;
    int imageIndex = 0;
    int hotImageIndex = 0;
};

// A control: its class and its component stream as stored, with the root object's
// properties and its Width and Height when the stream can be read.
struct Control {
    std::string className;
    std::vector<uint8_t> stream;
    bool bodySaved = true;
    int vAlign = 0;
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
    int alignment = 0;
    bool protect = false;
    int vAlign = 0;
};

struct Sequence {
    Label label;
    std::string sequenceName;
    int numberType = 0;  // 0 decimal, 1 lower alpha, 2 upper alpha, 3 lower roman, 4 upper roman
    bool reset = false;
    int startFrom = 1;
    std::string format;
};

struct Note {
    Label label;
    bool reset = false;
    int startFrom = 1;
    std::unique_ptr<Document> document;
};

struct TableCell {
    int row = 0, column = 0;
    int colSpan = 1, rowSpan = 1;
    int32_t color = kColorNone;
    int32_t borderColor = kColorNone;
    int32_t borderLightColor = kColorNone;
    int bestWidth = 0;  // > 0 pixels, < 0 percent, 0 automatic
    int bestHeight = 0;
    std::array<bool, 4> visibleBorders{true, true, true, true};  // left, top, right, bottom
    int vAlign = 3;  // 0 top, 1 middle, 2 bottom, 3 the row's
    std::string hint;
    std::vector<uint8_t> backgroundImage;  // graphic bytes
    std::unique_ptr<Document> document;    // never null
};

struct Table {
    int rowCount = 0;
    int columnCount = 0;
    std::vector<TableCell> cells;  // row-major, covered slots have none
    int32_t color = kColorWindow;
    int bestWidth = 0;
    int borderWidth = 0;
    int32_t borderColor = kColorWindowText;
    int32_t borderLightColor = kColorBtnHighlight;
    int borderStyle = 0;  // rvtbRaised .. rvtbLoweredColor
    int cellBorderWidth = 0;
    int32_t cellBorderColor = kColorWindowText;
    int32_t cellBorderLightColor = kColorBtnHighlight;
    int cellBorderStyle = 1;
    int cellHPadding = 1, cellVPadding = 1;
    int cellHSpacing = 2, cellVSpacing = 2;
    int borderHSpacing = 2, borderVSpacing = 2;
    int headingRowCount = 0;
    std::array<bool, 4> visibleBorders{true, true, true, true};
    std::string textRowSeparator = "\r\n";
    std::string textColSeparator = "\r\n";
    std::vector<int> rowVAlign;  // per row; empty: all top
    std::vector<uint8_t> backgroundImage;

    const TableCell* cellAt(int row, int column) const;  // the cell whose slot this is
};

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

using ItemPayload = std::variant<TextRun, BreakLine, Picture, ImageListImage, Control, ListMarker,
                                 std::monostate, std::unique_ptr<Table>, Label, Sequence, Note>;

struct Item {
    ItemKind kind = ItemKind::Text;
    int styleNo = 0;  // text style: text items, tabs; labels keep theirs in the payload
    int paraNo = 0;   // paragraph style of the paragraph the item is in
    bool startsParagraph = true;
    bool startsLine = false;  // a soft line break inside the paragraph before this item
    bool pageBreakBefore = false;
    std::string tag;   // UTF-8; link targets live here
    std::string name;  // non-text items: the application's name for the item
    std::optional<Checkpoint> checkpoint;
    std::vector<ExtraProperty> extras;
    ItemPayload payload;

    bool isText() const { return kind == ItemKind::Text; }
    const TextRun& text() const { return std::get<TextRun>(payload); }
    TextRun& text() { return std::get<TextRun>(payload); }
    const Table* table() const;
    const Label* label() const;  // labels, sequences and notes
    const std::string* extra(std::string_view key) const;
};

struct Background {
    int style = 0;  // 0 colour only, 1 stretched, 2 tiled, 3 tiled and scrolling, 4 centred, ...
    int32_t color = kColorNone;
    std::string className;
    std::vector<uint8_t> picture;
};

struct Layout {
    int leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    int minTextWidth = 0, maxTextWidth = 0;
    int biDiMode = 0;
};

struct Document {
    std::vector<Item> items;
    std::optional<Checkpoint> endCheckpoint;
    // Only the root document of a page carries these.
    std::optional<Background> background;
    std::optional<Layout> layout;
    std::vector<std::string> properties;
    std::vector<ExtraProperty> parameters;

    Item& append(ItemKind kind, ItemPayload payload);
};

// The text of a text item as Unicode, decoded with the code page of its style's charset.
std::u16string itemText(const Item& item, int charset);

}  // namespace qb::rich
