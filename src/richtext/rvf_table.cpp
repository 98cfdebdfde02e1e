/*
 * Converts a table between its component stream form and the Table model, in both directions. On
 * reading, the generic component reader walks the properties and a hook takes over for the grid
 * "C", which is collected as raw cell objects; the remaining properties are then applied to the
 * table, and the collected cells are placed into slots last, since placement needs the row and
 * column counts. Cell contents are documents of their own, so they go through the callbacks the
 * caller passes in. Writing mirrors this and leaves out many values equal to a default, which the
 * reader restores by starting from a default Table.
 */
#include "richtext/rvf_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/error.h"
#include "core/limits.h"
#include "richtext/stream_values.h"
#include "streaming/component_reader.h"
#include "streaming/component_writer.h"

namespace qb::rich {

namespace {

using streaming::Object;
using streaming::Value;
using streaming::ValueType;

// The order must follow TableBorderStyle, because the writer indexes this array with the enum's
// numeric value.
constexpr std::array<std::string_view, 5> kBorderStyles{"rvtbRaised", "rvtbLowered", "rvtbColor",
                                                        "rvtbRaisedColor", "rvtbLoweredColor"};

// The order must follow CellVAlign: the reader casts an index in this array to the enum and the
// writer indexes the array with the enum value.
constexpr std::array<std::string_view, 4> kCellVAligns{"rvcTop", "rvcMiddle", "rvcBottom",
                                                       "rvcVDefault"};

int intValue(const Value& v, int fallback) {
    return static_cast<int>(intOf(v, fallback));
}

// Background images: i32 class-name length, class name, i32 picture length, picture.
std::vector<uint8_t> backgroundPicture(const Value& value) {
    // A property of another type yields an empty picture instead of an error.
    if (value.type != ValueType::Binary) return {};
    ByteReader r(value.toBinary());
    // The class name is skipped unread. With a name of 7 bytes, the picture length stands at
    // offset 11 and the picture starts at offset 15.
    r.skip(r.i32("a background class name length"), "a background class name");
    int32_t n = r.i32("a background picture length");
    return r.bytes(n, "a background picture");
}

// A cell as read, before it has a position: the spans are already clamped to the grid, while the
// object's properties stay uninterpreted until placeCells assigns a slot.
struct GridCell {
    int colSpan = 1, rowSpan = 1;
    Object cell;
};

// The cell grid, property C: counts, then a list of span pairs and cell objects, one for
// every slot that no earlier span covers. Not one typed value, so it is read here.
void readGrid(streaming::ComponentReader& reader, int64_t& rows, int64_t& columns,
              std::vector<GridCell>& cells) {
    ByteReader& bytes = reader.bytes();
    // Taken before the counts are read, so that a size error points at the start of the grid and
    // not behind it.
    int64_t at = bytes.position();
    rows = reader.readInteger();
    // A table without rows stores nothing after the row count, neither a column count nor a cell
    // list. The writer keeps to the same rule, and reading on here would consume the bytes of the
    // next property.
    if (rows == 0) return;
    columns = reader.readInteger();
    // This bound also limits the slot map that placeCells allocates, and a positive column count
    // is what lets that function divide by it.
    if (rows < 0 || columns <= 0 || rows * columns > limits::kMaxTableSlots)
        throw Error(ErrorCode::LimitExceeded, at, "the table's grid size is out of range");
    // The list tag is read as a raw byte because the elements mix integers with whole objects, so
    // the list cannot be read as one value. The position is already past the tag, hence the minus
    // one in the error.
    if (bytes.u8("the cell list") != static_cast<uint8_t>(ValueType::List))
        throw Error(ErrorCode::Inconsistent, bytes.position() - 1,
                    "the cell list does not start a list");
    while (!reader.readListEnd()) {
        GridCell c;
        // A span of 0 or less becomes 1, and one wider than the grid becomes the grid's width.
        // Whether it also fits at the cell's own position is settled in placeCells.
        c.colSpan = static_cast<int>(std::clamp<int64_t>(reader.readInteger(), 1, columns));
        c.rowSpan = static_cast<int>(std::clamp<int64_t>(reader.readInteger(), 1, rows));
        c.cell = reader.readObject();
        // A cell takes at least one slot, so a longer list can never fit; this also stops a long
        // list from growing the vector without limit. Spans are not counted here, so a list that
        // passes may still have too many cells for placeCells.
        if (static_cast<int64_t>(cells.size()) >= rows * columns)
            throw Error(ErrorCode::Inconsistent, bytes.position(),
                        "a table holds more cells than slots");
        cells.push_back(std::move(c));
    }
}

// Applies one property to the table; names that match no branch are ignored. Properties are
// applied in stream order, so T.CellPadding sets both directions and a later T.CellHPadding or
// T.CellVPadding overrides one of them. Colours pass the current value as the fallback, while
// numbers pass a fixed default.
void tableProperty(Table& t, const std::string& name, const Value& v) {
    int side = -1;
    if (name == "T.Color")
        t.color = colorOf(v, t.color);
    else if (name == "T.BestWidth")
        t.bestWidth = intValue(v, 0);
    else if (name == "T.BorderWidth")
        t.borderWidth = intValue(v, 0);
    else if (name == "T.BorderColor")
        t.borderColor = colorOf(v, t.borderColor);
    else if (name == "T.BorderLightColor")
        t.borderLightColor = colorOf(v, t.borderLightColor);
    else if (name == "T.BorderStyle")
        t.borderStyle = enumOf(v, kBorderStyles, TableBorderStyle::Raised);
    else if (name == "T.CellBorderWidth")
        t.cellBorderWidth = intValue(v, 0);
    else if (name == "T.CellBorderColor")
        t.cellBorderColor = colorOf(v, t.cellBorderColor);
    else if (name == "T.CellBorderLightColor")
        t.cellBorderLightColor = colorOf(v, t.cellBorderLightColor);
    else if (name == "T.CellBorderStyle")
        t.cellBorderStyle = enumOf(v, kBorderStyles, TableBorderStyle::Lowered);
    else if (name == "T.CellPadding")
        t.cellHPadding = t.cellVPadding = intValue(v, 1);
    else if (name == "T.CellHPadding")
        t.cellHPadding = intValue(v, 1);
    else if (name == "T.CellVPadding")
        t.cellVPadding = intValue(v, 1);
    else if (name == "T.CellHSpacing")
        t.cellHSpacing = intValue(v, 2);
    else if (name == "T.CellVSpacing")
        t.cellVSpacing = intValue(v, 2);
    else if (name == "T.BorderHSpacing")
        t.borderHSpacing = intValue(v, 2);
    else if (name == "T.BorderVSpacing")
        t.borderVSpacing = intValue(v, 2);
    else if (name == "T.HeadingRowCount")
        t.headingRowCount = intValue(v, 0);
    else if (name == "T.TextRowSeparator")
        t.textRowSeparator = textOf(v);
    else if (name == "T.TextColSeparator")
        t.textColSeparator = textOf(v);
    else if (name == "T.BackgroundImg")
        t.backgroundImage = backgroundPicture(v);
    else if (name == "RowVAlign" && v.type == ValueType::List)
        for (const auto& e : v.list)
            t.rowVAlign.push_back(enumOfNumber(intOf(e, 3), CellVAlign::OfRow, CellVAlign::OfRow));
    else if ((side = sideOf(name, "T.VisibleBorders.")) >= 0)
        t.visibleBorders[static_cast<size_t>(side)] = boolOf(v);
}

// Applies one property of a cell object, ignoring unknown names. C.Data wraps the cell's document
// in a binary value that carries its own 32-bit size before the document bytes; those bytes go to
// readCell, which builds the nested document.
void cellProperty(TableCell& c, const std::string& name, const Value& v,
                  const CellDocumentReader& readCell) {
    int side = -1;
    if (name == "C.Data" && v.type == ValueType::Binary) {
        ByteReader data(v.toBinary());
        int32_t n = data.i32("a cell document's size");
        c.document = readCell(data.bytes(n, "a cell document"));
    } else if (name == "C.Color")
        c.color = colorOf(v, c.color);
    else if (name == "C.BorderColor")
        c.borderColor = colorOf(v, c.borderColor);
    else if (name == "C.BorderLightColor")
        c.borderLightColor = colorOf(v, c.borderLightColor);
    else if (name == "C.BestWidth")
        c.bestWidth = intValue(v, 0);
    else if (name == "C.BestHeight")
        c.bestHeight = intValue(v, 0);
    else if (name == "C.VAlign")
        c.vAlign = static_cast<CellVAlign>(enumOf(v, kCellVAligns, 3));
    else if (name == "C.Hint")
        c.hint = textOf(v);
    else if (name == "C.BackgroundImg")
        c.backgroundImage = backgroundPicture(v);
    else if ((side = sideOf(name, "C.VisibleBorders.")) >= 0)
        c.visibleBorders[static_cast<size_t>(side)] = boolOf(v);
}

// Puts each cell into the next free slot in row-major order; slots left empty get empty
// cells, with a diagnostic.
void placeCells(Table& t, std::vector<GridCell>& grid, const CellDocumentReader& readCell,
                Diagnostics& diagnostics, int64_t offset) {
    // One flag per slot in row-major order, set for each slot a placed cell covers, including
    // those reached through its spans.
    std::vector<bool> occupied(static_cast<size_t>(t.rowCount) * static_cast<size_t>(t.columnCount),
                               false);
    size_t slot = 0;
    for (auto& g : grid) {
        while (slot < occupied.size() && occupied[slot]) ++slot;
        // Reached when spans use up the slots early. In a 2 by 2 grid with four cells whose first
        // has a column span of 2, the first three cells fill slots 0 to 3 and the fourth has
        // nowhere to go. The loop ends here, so all cells after it are dropped too, under one
        // diagnostic.
        if (slot >= occupied.size()) {
            diagnostics.push_back(
                {ErrorCode::Inconsistent, "a table holds more cells than slots; dropped", offset});
            break;
        }
        TableCell c;
        // With 3 columns, slot 5 is row 1, column 2.
        c.row = static_cast<int>(slot / static_cast<size_t>(t.columnCount));
        c.column = static_cast<int>(slot % static_cast<size_t>(t.columnCount));
        // Spans are cut at the table's edge, which keeps the marking loop below inside the slot
        // map. In a table of 3 columns, a span of 3 that starts in column 1 becomes 2.
        c.colSpan = std::min(g.colSpan, t.columnCount - c.column);
        c.rowSpan = std::min(g.rowSpan, t.rowCount - c.row);
        // The cell's own slot is marked as well, and that is what moves the search on to the next
        // free slot for the following cell.
        for (int r = 0; r < c.rowSpan; ++r)
            for (int k = 0; k < c.colSpan; ++k)
                occupied[static_cast<size_t>((c.row + r) * t.columnCount + c.column + k)] = true;
        for (const auto& p : g.cell.properties) cellProperty(c, p.path, p.value, readCell);
        // Covers a cell without C.Data, so that each placed cell leaves here with a document.
        if (!c.document) c.document = emptyCellDocument();
        t.cells.push_back(std::move(c));
    }
    // A second pass over the map gives each slot still free a cell of its own with spans left at
    // their defaults. An empty cell list therefore turns into a full grid of empty cells.
    bool repaired = false;
    for (size_t s = 0; s < occupied.size(); ++s) {
        if (occupied[s]) continue;
        TableCell c;
        c.row = static_cast<int>(s / static_cast<size_t>(t.columnCount));
        c.column = static_cast<int>(s % static_cast<size_t>(t.columnCount));
        c.document = emptyCellDocument();
        t.cells.push_back(std::move(c));
        repaired = true;
    }
    if (!repaired) return;
    diagnostics.push_back({ErrorCode::Inconsistent,
                           "a table's cells leave slots empty; filled with empty cells", offset});
    // Filler cells were appended behind the placed ones, so row-major order has to be restored;
    // the writer depends on it because it stores no positions. Without fillers the list is already
    // in order, since the slot index only moves forward.
    std::stable_sort(t.cells.begin(), t.cells.end(), [](const TableCell& a, const TableCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
}

// --- writing ---

class TableStreamWriter {
public:
    // Keeps a reference to the callback, so the callback must outlive the writer. The component
    // writer works on bytes_, which is declared first so that it exists when out_ is built.
    explicit TableStreamWriter(const CellDocumentWriter& writeCell)
        : out_(bytes_), writeCell_(writeCell) {}
    std::vector<uint8_t> write(const Table& t);

private:
    // Skips a value equal to the fallback. The reader then leaves the Table's own default in
    // place, so the fallback passed here has to agree with that default or the value changes on a
    // round trip.
    void integer(std::string_view path, int value, int fallback) {
        if (value != fallback) out_.writeProperty(path, Value::integerValue(value));
    }
    void color(std::string_view path, int32_t value, int32_t fallback) {
        if (value != fallback) out_.writeProperty(path, colorValue(value));
    }
    // Writes a one-byte length and then the text, the form of a property name, so the text may be
    // at most 255 bytes long.
    void shortString(std::string_view text) {
        bytes_.u8(static_cast<uint8_t>(text.size()));
        bytes_.string(text);
    }
    Object cellObject(const TableCell& c);

    ByteWriter bytes_;
    streaming::ComponentWriter out_;
    const CellDocumentWriter& writeCell_;
};

std::vector<uint8_t> TableStreamWriter::write(const Table& t) {
    // A default table supplies the colours and border styles to compare against, the same starting
    // point the reader uses.
    const Table d;
    out_.writeSignature();
    out_.beginObject("TRVTableSW", "");
    out_.writeProperty("T.TextRowSeparator", textValue(t.textRowSeparator));
    out_.writeProperty("T.TextColSeparator", textValue(t.textColSeparator));
    color("T.Color", t.color, d.color);
    integer("T.BestWidth", t.bestWidth, 0);
    integer("T.HeadingRowCount", t.headingRowCount, 0);
    integer("T.BorderWidth", t.borderWidth, 0);
    color("T.BorderColor", t.borderColor, d.borderColor);
    color("T.BorderLightColor", t.borderLightColor, d.borderLightColor);
    if (t.borderStyle != d.borderStyle)
        out_.writeProperty(
            "T.BorderStyle",
            Value::ident(std::string(kBorderStyles[static_cast<size_t>(t.borderStyle)])));
    if (t.cellBorderStyle != d.cellBorderStyle)
        out_.writeProperty(
            "T.CellBorderStyle",
            Value::ident(std::string(kBorderStyles[static_cast<size_t>(t.cellBorderStyle)])));
    integer("T.CellBorderWidth", t.cellBorderWidth, 0);
    color("T.CellBorderColor", t.cellBorderColor, d.cellBorderColor);
    color("T.CellBorderLightColor", t.cellBorderLightColor, d.cellBorderLightColor);
    // Equal paddings share one property. Padding 3 in both directions writes T.CellPadding once; 1
    // across and 4 down writes just T.CellVPadding, because 1 is the default.
    if (t.cellHPadding == t.cellVPadding) {
        integer("T.CellPadding", t.cellHPadding, 1);
    } else {
        integer("T.CellHPadding", t.cellHPadding, 1);
        integer("T.CellVPadding", t.cellVPadding, 1);
    }
    integer("T.CellHSpacing", t.cellHSpacing, 2);
    integer("T.CellVSpacing", t.cellVSpacing, 2);
    integer("T.BorderHSpacing", t.borderHSpacing, 2);
    integer("T.BorderVSpacing", t.borderVSpacing, 2);
    for (size_t i = 0; i < 4; ++i)
        if (!t.visibleBorders[i])
            out_.writeProperty("T.VisibleBorders." + std::string(kSides[i]), Value::boolean(false));
    // The name is written by hand because the grid is a run of several values, which writeProperty
    // cannot express as one. What follows must match readGrid step by step: row count, column
    // count, list tag, then two spans and an object per cell.
    shortString("C");
    out_.writeValue(Value::integerValue(t.rowCount));
    if (t.rowCount > 0) {
        out_.writeValue(Value::integerValue(t.columnCount));
        bytes_.u8(static_cast<uint8_t>(ValueType::List));
        // No row or column is stored; the reader derives both from the order and the spans. The
        // cells must therefore be in row-major order and cover the grid, or they come back in
        // other slots.
        for (const auto& c : t.cells) {
            out_.writeValue(Value::integerValue(c.colSpan));
            out_.writeValue(Value::integerValue(c.rowSpan));
            out_.writeObject(cellObject(c));
        }
        out_.endList();
    }
    // Row alignments are stored as numbers in a list, unlike a cell's own alignment, which is
    // stored by name.
    if (!t.rowVAlign.empty()) {
        Value rows;
        rows.type = ValueType::List;
        for (CellVAlign v : t.rowVAlign)
            rows.list.push_back(Value::integerValue(static_cast<int>(v)));
        out_.writeProperty("RowVAlign", rows);
    }
    // The first end mark closes the root's property list, the second its empty list of child
    // components.
    out_.endList();
    out_.endList();
    return bytes_.take();
}

// Builds the object for one cell with the properties that differ from the defaults. Spans are left
// out because they stand before the object in the grid list.
Object TableStreamWriter::cellObject(const TableCell& c) {
    Object cell;
    cell.className = "TD";
    auto add = [&](std::string path, Value v) { cell.add(std::move(path), std::move(v)); };
    if (c.color != kColorNone) add("C.Color", colorValue(c.color));
    if (c.borderColor != kColorNone) add("C.BorderColor", colorValue(c.borderColor));
    if (c.borderLightColor != kColorNone) add("C.BorderLightColor", colorValue(c.borderLightColor));
    if (c.bestWidth) add("C.BestWidth", Value::integerValue(c.bestWidth));
    if (c.bestHeight) add("C.BestHeight", Value::integerValue(c.bestHeight));
    for (size_t i = 0; i < 4; ++i)
        if (!c.visibleBorders[i])
            add("C.VisibleBorders." + std::string(kSides[i]), Value::boolean(false));
    if (c.vAlign != CellVAlign::OfRow)
        add("C.VAlign", Value::ident(std::string(kCellVAligns[static_cast<size_t>(c.vAlign)])));
    if (!c.hint.empty()) add("C.Hint", textValue(c.hint));
    // The inner size before the document is the one cellProperty reads back. A cell without a
    // document gets no C.Data and is read back with an empty document.
    if (c.document) {
        std::vector<uint8_t> rvf = writeCell_(*c.document);
        ByteWriter data;
        data.i32(static_cast<int32_t>(rvf.size()));
        data.bytes(rvf);
        add("C.Data", Value::binary(data.data()));
    }
    return cell;
}

}  // namespace

std::unique_ptr<Table> readTableStream(std::span<const uint8_t> bytes,
                                       const CellDocumentReader& readCell, Diagnostics& diagnostics,
                                       int64_t offset) {
    int64_t rows = 0, columns = 0;
    std::vector<GridCell> grid;
    // Returning false leaves a property to the generic reader. For "C" the hook consumes the value
    // from the stream itself and returns true, with the results going to the captured locals
    // instead of the Value.
    auto hook = [&](std::string_view path, streaming::ComponentReader& reader, Value&) {
        if (path != "C") return false;
        readGrid(reader, rows, columns, grid);
        return true;
    };
    Object root = streaming::readComponent(bytes, hook).value();
    auto table = std::make_unique<Table>();
    for (const auto& p : root.properties) tableProperty(*table, p.path, p.value);
    // Both counts stay 0 if the stream has no grid. They must be set before placeCells, which
    // sizes its slot map from them.
    table->rowCount = static_cast<int>(rows);
    table->columnCount = static_cast<int>(columns);
    // A positive row count implies a positive column count, as readGrid rejects anything else.
    if (rows > 0) placeCells(*table, grid, readCell, diagnostics, offset);
    return table;
}

std::vector<uint8_t> writeTableStream(const Table& table, const CellDocumentWriter& writeCell) {
    // A fresh writer is made for each table, since its buffer is handed out at the end of write.
    return TableStreamWriter(writeCell).write(table);
}

std::unique_ptr<Document> emptyCellDocument() {
    auto doc = std::make_unique<Document>();
    doc->append(TextRun{});
    return doc;
}

}  // namespace qb::rich
