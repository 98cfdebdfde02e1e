#pragma once

#include <memory>
#include <vector>

#include "richtext/document.h"

// Collects the rows and cells of one RTF table as they arrive and turns them into the
// model's table: a column grid from the union of the cell edges, horizontal and vertical
// merges as spans. Ragged rows, missing definitions, stray merge marks and cells that
// overlap are repaired and recorded in the diagnostics, at the offset of their row's end.
namespace qb::rich {

struct RtfCellDef {
    int rightEdge = 0;  // twips
    bool mergeFirst = false, mergeNext = false;
    bool vMergeFirst = false, vMergeNext = false;
    int32_t color = kColorNone;
    bool borders = false;
};

struct RtfRowDef {
    int left = 0;
    bool borders = false;
    std::vector<RtfCellDef> cells;
};

class RtfTableBuilder {
public:
    explicit RtfTableBuilder(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    // The document the current cell collects into.
    Document& cellDocument();
    void endCell();
    // `offset`: where the row ends in the RTF data.
    void endRow(const RtfRowDef& def, int64_t offset);
    bool hasOpenCell() const { return cell_ != nullptr; }
    // Closes what is open (a row defined by `openRow` that ends at `offset`) and builds
    // the table.
    std::unique_ptr<Table> build(const RtfRowDef& openRow, int64_t offset);

private:
    struct Row {
        std::vector<std::unique_ptr<Document>> cells;
        RtfRowDef def;
        int64_t offset = -1;
    };
    void repaired(int64_t offset, std::string message);

    Diagnostics& diagnostics_;
    std::vector<Row> rows_;
    std::vector<std::unique_ptr<Document>> cells_;
    std::unique_ptr<Document> cell_;
};

}  // namespace qb::rich
