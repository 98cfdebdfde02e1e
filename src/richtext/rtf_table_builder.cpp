/*
 * Cells pile up in cells_ and move to rows_ with a copy of their definition when the row ends.
 * Only build() lays them out, because the column grid needs the edges of all rows. It first gives
 * each cell a column and spans, then writes the cells into a map of occupied slots that shows
 * overlaps and gaps. The calls follow the input: cellDocument() for content, endCell(), endRow(),
 * and build() once at the end, since it moves the documents out.
 */
#include "richtext/rtf_table_builder.h"

#include <algorithm>
#include <map>

#include "core/error.h"
#include "core/limits.h"
#include "richtext/rvf_table.h"

namespace qb::rich {

namespace {

constexpr int kTwipsPerPixel = 15;

struct Placed {
    int row, column, colSpan = 1, rowSpan = 1;
    std::unique_ptr<Document> doc;
    // Points into rows_, which therefore must not grow or shrink while placements exist; null for
    // a cell without a definition.
    const RtfCellDef* def = nullptr;
    int width = 0;  // twips
};

}  // namespace

Document& RtfTableBuilder::cellDocument() {
    // The document is made on first use, so a null cell_ means that nothing has asked for this
    // cell yet.
    if (!cell_) cell_ = std::make_unique<Document>();
    return *cell_;
}

void RtfTableBuilder::endCell() {
    // A cell without content still adds a document, which keeps the cells in step with their
    // definitions by index. The move leaves cell_ null for the next cell.
    cells_.push_back(cell_ ? std::move(cell_) : std::make_unique<Document>());
}

void RtfTableBuilder::endRow(const RtfRowDef& def, int64_t offset) {
    // Content after the last cell end becomes one more cell instead of being lost.
    if (cell_) endCell();
    if (cells_.size() != def.cells.size())
        repaired(offset, "an RTF table row has " + std::to_string(cells_.size()) + " cells for " +
                             std::to_string(def.cells.size()) + " cell definitions");
    rows_.push_back({std::move(cells_), def, offset});
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    cells_.clear();
}

void RtfTableBuilder::repaired(int64_t offset, std::string message) {
    diagnostics_.push_back({ErrorCode::Inconsistent, std::move(message) + "; repaired", offset});
}

std::unique_ptr<Table> RtfTableBuilder::build(const RtfRowDef& openRow, int64_t offset) {
    if (cell_ || !cells_.empty()) endRow(openRow, offset);
    std::vector<int> edges;
    for (const auto& row : rows_)
        for (const auto& cell : row.def.cells) edges.push_back(cell.rightEdge);
    // Sorted, distinct edges are the grid: edges[k] is the right side of column k. Rows with edges
    // 1000, 3000 and 2000, 3000 give 1000, 2000, 3000, so three columns.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    auto table = std::make_unique<Table>();
    std::vector<Placed> placed;
    std::map<int, size_t> openVertical;  // grid column -> placed cell that spans down
    int columns = static_cast<int>(edges.size());
    for (size_t r = 0; r < rows_.size(); ++r) {
        Row& row = rows_[r];
        int nextColumn = 0;
        std::map<int, size_t> stillOpen;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const RtfCellDef* def = i < row.def.cells.size() ? &row.def.cells[i] : nullptr;
            int start = nextColumn, end = nextColumn;
            int left = i == 0 ? row.def.left : (def ? row.def.cells[i - 1].rightEdge : 0);
            if (def) {
                // The left edge goes to the column after it, the right edge to the column it
                // closes. With edges 1000, 2000, 3000, a cell from 1000 to 3000 starts at column 1
                // and ends at column 2. The maxima keep cells from running backwards when edges
                // are out of order.
                start = std::max<int>(
                    nextColumn,
                    static_cast<int>(std::upper_bound(edges.begin(), edges.end(), left) -
                                     edges.begin()));
                end = std::max<int>(
                    start,
                    static_cast<int>(std::lower_bound(edges.begin(), edges.end(), def->rightEdge) -
                                     edges.begin()));
            }
            // A cell without a definition takes one column, which can push the grid beyond the
            // columns the edges give.
            nextColumn = end + 1;
            columns = std::max(columns, nextColumn);
            if (def && def->mergeNext) {
                if (!placed.empty() && placed.back().row == static_cast<int>(r)) {
                    // The cell before is stretched to this one's end column; the merged cell gets
                    // no placement of its own.
                    placed.back().colSpan = end - placed.back().column + 1;
                    continue;
                }
                repaired(row.offset, "an RTF cell merges with no cell before it");
            }
            if (def && def->vMergeNext) {
                auto above = openVertical.find(start);
                if (above != openVertical.end()) {
                    // The span is counted from the top cell's row: a merge that starts in row 1
                    // and reaches row 3 gives 3 - 1 + 1 = 3.
                    placed[above->second].rowSpan =
                        static_cast<int>(r) - placed[above->second].row + 1;
                    stillOpen[start] = above->second;
                    continue;
                }
                repaired(row.offset, "an RTF cell merges with no cell above it");
            }
            Placed p{static_cast<int>(r), start, end - start + 1, 1, std::move(row.cells[i]), def};
            p.width = def ? def->rightEdge - left : 0;
            // placed.size() is the index the cell gets in the next statement, so this must stay
            // before the push_back.
            if (def && def->vMergeFirst) stillOpen[start] = placed.size();
            placed.push_back(std::move(p));
        }
        // Only merges started or continued in this row survive, so a row that skips a column ends
        // the merge there.
        openVertical = std::move(stillOpen);
    }
    // Checked in 64 bits before the slot map is allocated and before the int products below.
    if (int64_t{columns} * static_cast<int64_t>(rows_.size()) > limits::kMaxTableSlots)
        throw Error(ErrorCode::LimitExceeded, -1, "an RTF table has too many cells");
    table->rowCount = static_cast<int>(rows_.size());
    table->columnCount = std::max(columns, 1);
    std::vector<bool> occupied(static_cast<size_t>(table->rowCount * table->columnCount), false);
    bool borders = false;
    for (auto& p : placed) {
        int64_t rowOffset = rows_[static_cast<size_t>(p.row)].offset;
        TableCell cell;
        cell.row = p.row;
        cell.column = std::min(p.column, table->columnCount - 1);
        // Spans are cut to the grid, so the slot indexes below stay within `occupied`.
        cell.colSpan = std::clamp(p.colSpan, 1, table->columnCount - cell.column);
        cell.rowSpan = std::clamp(p.rowSpan, 1, table->rowCount - cell.row);
        bool clash = false;
        for (int y = 0; y < cell.rowSpan; ++y)
            for (int x = 0; x < cell.colSpan; ++x)
                clash = clash || occupied[static_cast<size_t>((cell.row + y) * table->columnCount +
                                                              cell.column + x)];
        if (clash) {
            repaired(rowOffset, "RTF table cells overlap; the later cell is left out");
            continue;
        }
        for (int y = 0; y < cell.rowSpan; ++y)
            for (int x = 0; x < cell.colSpan; ++x)
                occupied[static_cast<size_t>((cell.row + y) * table->columnCount + cell.column +
                                             x)] = true;
        // A cell whose document has no items gets the standard empty one instead.
        cell.document = p.doc && !p.doc->items.empty() ? std::move(p.doc) : emptyCellDocument();
        if (p.def) {
            cell.color = p.def->color;
            borders = borders || p.def->borders;
        }
        // Whole pixels, rounded down: 1510 twips give 100. A width of zero or less becomes 0.
        cell.bestWidth = p.width > 0 ? p.width / kTwipsPerPixel : 0;
        table->cells.push_back(std::move(cell));
    }
    // Slots that no cell covers get empty cells, so short rows still fill the grid.
    for (size_t slot = 0; slot < occupied.size(); ++slot) {
        if (occupied[slot]) continue;
        TableCell cell;
        cell.row = static_cast<int>(slot) / table->columnCount;
        cell.column = static_cast<int>(slot) % table->columnCount;
        cell.document = emptyCellDocument();
        table->cells.push_back(std::move(cell));
    }
    // The filler cells were appended last; sorting brings all cells into row and column order.
    std::stable_sort(table->cells.begin(), table->cells.end(),
                     [](const TableCell& a, const TableCell& b) {
                         return a.row != b.row ? a.row < b.row : a.column < b.column;
                     });
    for (const auto& row : rows_) borders = borders || row.def.borders;
    if (borders) table->borderWidth = table->cellBorderWidth = 1;
    table->cellBorderStyle = table->borderStyle =
        TableBorderStyle::Color;  // plain colour, as word processors draw
    table->color = kColorNone;
    return table;
}

}  // namespace qb::rich
