#include "richtext/rvf_table.h"

#include <array>
#include <cstring>
#include <string_view>

#include "core/error.h"
#include "core/limits.h"
#include "richtext/component_values.h"

namespace qb::rich {

namespace {

constexpr std::array<std::string_view, 4> kSides{"Left", "Top", "Right", "Bottom"};
constexpr std::array<std::string_view, 5> kBorderStyles{"rvtbRaised", "rvtbLowered", "rvtbColor",
                                                        "rvtbRaisedColor", "rvtbLoweredColor"};
constexpr std::array<std::string_view, 4> kCellVAligns{"rvcTop", "rvcMiddle", "rvcBottom",
                                                       "rvcVDefault"};

int32_t colorOf(const Value& v, int32_t fallback) {
    if (v.isInteger()) return static_cast<int32_t>(v.integer);
    return colorFromIdent(v.text).value_or(fallback);
}

int intOf(const Value& v, int fallback) {
    return v.isInteger() ? static_cast<int>(v.integer) : fallback;
}

template <size_t N>
int enumOf(const Value& v, const std::array<std::string_view, N>& names, int fallback) {
    if (v.isInteger()) return static_cast<int>(v.integer);
    for (size_t i = 0; i < N; ++i)
        if (names[i] == v.text) return static_cast<int>(i);
    return fallback;
}

int sideOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return -1;
    for (size_t i = 0; i < kSides.size(); ++i)
        if (name.substr(prefix.size()) == kSides[i]) return static_cast<int>(i);
    return -1;
}

// Background images: i32 class-name length, class name, i32 picture length, picture.
std::vector<uint8_t> backgroundPicture(const std::vector<uint8_t>& value) {
    ByteReader r(value);
    r.skip(r.i32("a background class name length"), "a background class name");
    int32_t n = r.i32("a background picture length");
    return r.bytes(n, "a background picture");
}

class TableStreamReader {
public:
    TableStreamReader(std::span<const uint8_t> bytes, const CellDocumentReader& readCell,
                      std::vector<Diagnostic>& diagnostics)
        : bytes_(bytes), in_(bytes_), readCell_(readCell), diagnostics_(diagnostics) {}

    std::unique_ptr<Table> read();

private:
    void objectHeader();
    void tableProperty(const std::string& name);
    void grid();
    void cell(TableCell& cell);
    void cellProperty(TableCell& cell, const std::string& name);
    void fillUncovered();
    std::vector<int> intList(const char* what);

    ByteReader bytes_;
    ValueReader in_;
    const CellDocumentReader& readCell_;
    std::vector<Diagnostic>& diagnostics_;
    std::unique_ptr<Table> table_ = std::make_unique<Table>();
    std::vector<bool> occupied_;
};

void TableStreamReader::objectHeader() {
    int64_t at = bytes_.position();
    uint8_t prefix = bytes_.u8("an object prefix");
    if ((prefix & 0xF0) == 0xF0) {
        if (prefix & 2) in_.integer("a child position");
    } else {
        bytes_.seek(at, "an object");
    }
    in_.shortString("an object class");
    in_.shortString("an object name");
}

std::unique_ptr<Table> TableStreamReader::read() {
    if (bytes_.string(4, "the table stream signature") != "TPF0")
        throw Error(ErrorCode::Inconsistent, 0, "the table stream lacks its TPF0 signature");
    objectHeader();
    while (!in_.atListEnd()) {
        std::string name = in_.shortString("a table property name");
        if (name == "C")
            grid();
        else if (name == "RowVAlign")
            table_->rowVAlign = intList("row alignments");
        else if (name == "RowPageBreakBefore")
            in_.skipValue("row page breaks");
        else
            tableProperty(name);
    }
    fillUncovered();
    return std::move(table_);
}

std::vector<int> TableStreamReader::intList(const char* what) {
    std::vector<int> values;
    in_.expect(ValueType::List, what);
    while (!in_.atListEnd()) values.push_back(static_cast<int>(in_.integer(what)));
    return values;
}

void TableStreamReader::tableProperty(const std::string& name) {
    Value v = in_.value("a table property");
    Table& t = *table_;
    int side = -1;
    if (name == "T.Color")
        t.color = colorOf(v, t.color);
    else if (name == "T.BestWidth")
        t.bestWidth = intOf(v, 0);
    else if (name == "T.BorderWidth")
        t.borderWidth = intOf(v, 0);
    else if (name == "T.BorderColor")
        t.borderColor = colorOf(v, t.borderColor);
    else if (name == "T.BorderLightColor")
        t.borderLightColor = colorOf(v, t.borderLightColor);
    else if (name == "T.BorderStyle")
        t.borderStyle = enumOf(v, kBorderStyles, 0);
    else if (name == "T.CellBorderWidth")
        t.cellBorderWidth = intOf(v, 0);
    else if (name == "T.CellBorderColor")
        t.cellBorderColor = colorOf(v, t.cellBorderColor);
    else if (name == "T.CellBorderLightColor")
        t.cellBorderLightColor = colorOf(v, t.cellBorderLightColor);
    else if (name == "T.CellBorderStyle")
        t.cellBorderStyle = enumOf(v, kBorderStyles, 1);
    else if (name == "T.CellPadding")
        t.cellHPadding = t.cellVPadding = intOf(v, 1);
    else if (name == "T.CellHPadding")
        t.cellHPadding = intOf(v, 1);
    else if (name == "T.CellVPadding")
        t.cellVPadding = intOf(v, 1);
    else if (name == "T.CellHSpacing")
        t.cellHSpacing = intOf(v, 2);
    else if (name == "T.CellVSpacing")
        t.cellVSpacing = intOf(v, 2);
    else if (name == "T.BorderHSpacing")
        t.borderHSpacing = intOf(v, 2);
    else if (name == "T.BorderVSpacing")
        t.borderVSpacing = intOf(v, 2);
    else if (name == "T.HeadingRowCount")
        t.headingRowCount = intOf(v, 0);
    else if (name == "T.TextRowSeparator")
        t.textRowSeparator = v.text;
    else if (name == "T.TextColSeparator")
        t.textColSeparator = v.text;
    else if (name == "T.BackgroundImg")
        t.backgroundImage = backgroundPicture(v.binary);
    else if ((side = sideOf(name, "T.VisibleBorders.")) >= 0)
        t.visibleBorders[side] = v.boolean();
}

// The cell grid is not one typed value: counts, then a list of span pairs and cell
// objects, one for every slot that no earlier span covers.
void TableStreamReader::grid() {
    int64_t at = bytes_.position();
    int64_t rows = in_.integer("the row count");
    if (rows == 0) return;
    int64_t columns = in_.integer("the column count");
    if (rows < 0 || columns <= 0 || rows * columns > limits::kMaxTableSlots)
        throw Error(ErrorCode::LimitExceeded, at, "the table's grid size is out of range");
    Table& t = *table_;
    t.rowCount = static_cast<int>(rows);
    t.columnCount = static_cast<int>(columns);
    occupied_.assign(static_cast<size_t>(rows * columns), false);
    in_.expect(ValueType::List, "the cell list");
    size_t slot = 0;
    while (!in_.atListEnd()) {
        int64_t cellAt = bytes_.position();
        TableCell c;
        c.colSpan = static_cast<int>(in_.integer("a column span"));
        c.rowSpan = static_cast<int>(in_.integer("a row span"));
        cell(c);
        while (slot < occupied_.size() && occupied_[slot]) ++slot;
        if (slot >= occupied_.size()) {
            diagnostics_.push_back({cellAt, "a table holds more cells than slots; dropped"});
            continue;
        }
        c.row = static_cast<int>(slot / columns);
        c.column = static_cast<int>(slot % columns);
        c.colSpan = std::clamp(c.colSpan, 1, t.columnCount - c.column);
        c.rowSpan = std::clamp(c.rowSpan, 1, t.rowCount - c.row);
        for (int r = 0; r < c.rowSpan; ++r)
            for (int k = 0; k < c.colSpan; ++k)
                occupied_[static_cast<size_t>((c.row + r) * columns + c.column + k)] = true;
        t.cells.push_back(std::move(c));
    }
}

void TableStreamReader::cell(TableCell& c) {
    objectHeader();
    while (!in_.atListEnd()) cellProperty(c, in_.shortString("a cell property name"));
    if (!in_.atListEnd())
        throw Error(ErrorCode::Inconsistent, bytes_.position(), "a table cell has child objects");
    if (!c.document) c.document = emptyCellDocument();
}

void TableStreamReader::cellProperty(TableCell& c, const std::string& name) {
    Value v = in_.value("a cell property");
    int side = -1;
    if (name == "C.Data") {
        ByteReader data(v.binary);
        int32_t n = data.i32("a cell document's size");
        c.document = readCell_(data.bytes(n, "a cell document"));
    } else if (name == "C.Color")
        c.color = colorOf(v, c.color);
    else if (name == "C.BorderColor")
        c.borderColor = colorOf(v, c.borderColor);
    else if (name == "C.BorderLightColor")
        c.borderLightColor = colorOf(v, c.borderLightColor);
    else if (name == "C.BestWidth")
        c.bestWidth = intOf(v, 0);
    else if (name == "C.BestHeight")
        c.bestHeight = intOf(v, 0);
    else if (name == "C.VAlign")
        c.vAlign = enumOf(v, kCellVAligns, 3);
    else if (name == "C.Hint")
        c.hint = v.text;
    else if (name == "C.BackgroundImg")
        c.backgroundImage = backgroundPicture(v.binary);
    else if ((side = sideOf(name, "C.VisibleBorders.")) >= 0)
        c.visibleBorders[side] = v.boolean();
}

void TableStreamReader::fillUncovered() {
    Table& t = *table_;
    bool repaired = false;
    for (size_t slot = 0; slot < occupied_.size(); ++slot) {
        if (occupied_[slot]) continue;
        TableCell c;
        c.row = static_cast<int>(slot / static_cast<size_t>(t.columnCount));
        c.column = static_cast<int>(slot % static_cast<size_t>(t.columnCount));
        c.document = emptyCellDocument();
        t.cells.push_back(std::move(c));
        repaired = true;
    }
    if (repaired) {
        diagnostics_.push_back({-1, "a table's cells leave slots empty; filled with empty cells"});
        std::stable_sort(t.cells.begin(), t.cells.end(),
                         [](const TableCell& a, const TableCell& b) {
                             return a.row != b.row ? a.row < b.row : a.column < b.column;
                         });
    }
}

// --- writing ---

class TableStreamWriter {
public:
    explicit TableStreamWriter(const CellDocumentWriter& writeCell)
        : out_(bytes_), writeCell_(writeCell) {}
    std::vector<uint8_t> write(const Table& t);

private:
    void intProperty(std::string_view name, int value, int fallback) {
        if (value == fallback) return;
        out_.name(name);
        out_.integer(value);
    }
    void colorProperty(std::string_view name, int32_t value, int32_t fallback) {
        if (value == fallback) return;
        out_.name(name);
        if (auto ident = identOfColor(value); !ident.empty())
            out_.ident(ident);
        else
            out_.integer(value);
    }
    void cell(const TableCell& c);

    ByteWriter bytes_;
    ValueWriter out_;
    const CellDocumentWriter& writeCell_;
};

std::vector<uint8_t> TableStreamWriter::write(const Table& t) {
    const Table d;
    bytes_.string("TPF0");
    out_.shortString("TRVTableSW");
    out_.shortString("");
    out_.name("T.TextRowSeparator");
    out_.string(t.textRowSeparator);
    out_.name("T.TextColSeparator");
    out_.string(t.textColSeparator);
    colorProperty("T.Color", t.color, d.color);
    intProperty("T.BestWidth", t.bestWidth, 0);
    intProperty("T.HeadingRowCount", t.headingRowCount, 0);
    intProperty("T.BorderWidth", t.borderWidth, 0);
    colorProperty("T.BorderColor", t.borderColor, d.borderColor);
    colorProperty("T.BorderLightColor", t.borderLightColor, d.borderLightColor);
    if (t.borderStyle != d.borderStyle) {
        out_.name("T.BorderStyle");
        out_.ident(kBorderStyles[static_cast<size_t>(t.borderStyle) % kBorderStyles.size()]);
    }
    if (t.cellBorderStyle != d.cellBorderStyle) {
        out_.name("T.CellBorderStyle");
        out_.ident(kBorderStyles[static_cast<size_t>(t.cellBorderStyle) % kBorderStyles.size()]);
    }
    intProperty("T.CellBorderWidth", t.cellBorderWidth, 0);
    colorProperty("T.CellBorderColor", t.cellBorderColor, d.cellBorderColor);
    colorProperty("T.CellBorderLightColor", t.cellBorderLightColor, d.cellBorderLightColor);
    if (t.cellHPadding == t.cellVPadding) {
        intProperty("T.CellPadding", t.cellHPadding, 1);
    } else {
        intProperty("T.CellHPadding", t.cellHPadding, 1);
        intProperty("T.CellVPadding", t.cellVPadding, 1);
    }
    intProperty("T.CellHSpacing", t.cellHSpacing, 2);
    intProperty("T.CellVSpacing", t.cellVSpacing, 2);
    intProperty("T.BorderHSpacing", t.borderHSpacing, 2);
    intProperty("T.BorderVSpacing", t.borderVSpacing, 2);
    for (size_t i = 0; i < 4; ++i) {
        if (t.visibleBorders[i]) continue;
        out_.name("T.VisibleBorders." + std::string(kSides[i]));
        out_.boolean(false);
    }
    out_.name("C");
    out_.integer(t.rowCount);
    if (t.rowCount > 0) {
        out_.integer(t.columnCount);
        out_.type(ValueType::List);
        for (const auto& c : t.cells) cell(c);
        out_.end();
    }
    if (!t.rowVAlign.empty()) {
        out_.name("RowVAlign");
        out_.type(ValueType::List);
        for (int v : t.rowVAlign) out_.integer(v);
        out_.end();
    }
    out_.end();
    out_.end();
    return bytes_.take();
}

void TableStreamWriter::cell(const TableCell& c) {
    out_.integer(c.colSpan);
    out_.integer(c.rowSpan);
    out_.shortString("TD");
    out_.shortString("");
    colorProperty("C.Color", c.color, kColorNone);
    colorProperty("C.BorderColor", c.borderColor, kColorNone);
    colorProperty("C.BorderLightColor", c.borderLightColor, kColorNone);
    intProperty("C.BestWidth", c.bestWidth, 0);
    intProperty("C.BestHeight", c.bestHeight, 0);
    for (size_t i = 0; i < 4; ++i) {
        if (c.visibleBorders[i]) continue;
        out_.name("C.VisibleBorders." + std::string(kSides[i]));
        out_.boolean(false);
    }
    if (c.vAlign != 3) {
        out_.name("C.VAlign");
        out_.ident(kCellVAligns[static_cast<size_t>(c.vAlign) % kCellVAligns.size()]);
    }
    if (!c.hint.empty()) {
        out_.name("C.Hint");
        out_.string(c.hint);
    }
    if (c.document) {
        std::vector<uint8_t> rvf = writeCell_(*c.document);
        ByteWriter data;
        data.i32(static_cast<int32_t>(rvf.size()));
        data.bytes(rvf);
        out_.name("C.Data");
        out_.binary(data.data());
    }
    out_.end();
    out_.end();
}

}  // namespace

std::unique_ptr<Table> readTableStream(std::span<const uint8_t> bytes,
                                       const CellDocumentReader& readCell,
                                       std::vector<Diagnostic>& diagnostics) {
    return TableStreamReader(bytes, readCell, diagnostics).read();
}

std::vector<uint8_t> writeTableStream(const Table& table, const CellDocumentWriter& writeCell) {
    return TableStreamWriter(writeCell).write(table);
}

std::unique_ptr<Document> emptyCellDocument() {
    auto doc = std::make_unique<Document>();
    doc->append(ItemKind::Text, TextRun{});
    return doc;
}

}  // namespace qb::rich
