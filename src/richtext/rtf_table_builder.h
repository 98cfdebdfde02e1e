#pragma once

#include <memory>
#include <vector>

#include "richtext/document.h"

// Collects the rows and cells of one RTF table as they arrive and turns them into the
// model's table: a column grid from the union of the cell edges, horizontal and vertical
// merges as spans. Ragged rows, missing definitions and stray merge marks are tolerated.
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
    // The document the current cell collects into.
    Document& cellDocument();
    void endCell();
    void endRow(const RtfRowDef& def);
    bool hasOpenCell() const { return cell_ != nullptr; }
    // Closes what is open and builds the table.
    std::unique_ptr<Table> build();

private:
    struct Row {
        std::vector<std::unique_ptr<Document>> cells;
        RtfRowDef def;
    };
    std::vector<Row> rows_;
    std::vector<std::unique_ptr<Document>> cells_;
    std::unique_ptr<Document> cell_;
};

}  // namespace qb::rich
