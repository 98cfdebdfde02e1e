// Tables of RTF: row and cell definitions, the ends of cells and rows, and the nesting
// the paragraphs ask for (\intbl, \itap).
#include <algorithm>

#include "core/error.h"
#include "core/limits.h"
#include "richtext/rtf_reader_impl.h"

namespace qb::rich {

bool RtfReader::tableWord(const RtfToken& t) {
    RtfWord w = t.word;
    // The definition words fill one of two row definitions, so a nested row can be defined without
    // disturbing the outer row, whose definition is still needed.
    RtfRowDef& def = st_.nestedRowProperties ? nestedRowDef_ : rowDef_;
    if (w == RtfWord::trowd) {
        def = RtfRowDef{};
        cellDef_ = RtfCellDef{};
    } else if (w == RtfWord::trleft)
        def.left = t.parameter;
    else if (w == RtfWord::cellx) {
        // The cell words before \cellx gather in cellDef_; \cellx adds the right edge, stores the
        // result and starts a fresh definition. Definitions after the 4096th are not stored, but
        // cellDef_ is still reset.
        cellDef_.rightEdge = t.parameter;
        if (def.cells.size() < 4096) def.cells.push_back(cellDef_);
        cellDef_ = RtfCellDef{};
    } else if (w == RtfWord::clmgf)
        cellDef_.mergeFirst = true;
    else if (w == RtfWord::clmrg)
        cellDef_.mergeNext = true;
    else if (w == RtfWord::clvmgf)
        cellDef_.vMergeFirst = true;
    else if (w == RtfWord::clvmrg)
        cellDef_.vMergeNext = true;
    else if (w == RtfWord::clcbpat)
        cellDef_.color = colors_.at(t.parameter, kColorNone);
    else if (w == RtfWord::clbrdrt || w == RtfWord::clbrdrl || w == RtfWord::clbrdrb ||
             w == RtfWord::clbrdrr) {
        borderTarget_ = RtfBorderTarget::Cell;
        cellDef_.borders = true;
    } else if (w == RtfWord::trbrdrt || w == RtfWord::trbrdrl || w == RtfWord::trbrdrb ||
               w == RtfWord::trbrdrr || w == RtfWord::trbrdrh || w == RtfWord::trbrdrv) {
        borderTarget_ = RtfBorderTarget::Row;
        def.borders = true;
    } else if (w == RtfWord::cell)
        endCell(1);
    else if (w == RtfWord::nestcell)
        endCell(std::max<size_t>(tables_.size(), 2));
    else if (w == RtfWord::row)
        endRow(1);
    else if (w == RtfWord::nestrow)
        endRow(std::max<size_t>(tables_.size(), 2));
    else
        return false;
    return true;
}

// --- output ---

size_t RtfReader::wantedDepth() const {
    if (!st_.para.inTable) return 0;
    // A paragraph marked as in a table counts as depth 1 even when its own depth is 0 or less.
    return static_cast<size_t>(std::max(st_.para.depth, 1));
}

Document& RtfReader::target() {
    return tables_.empty() ? *root_ : tables_.back()->cellDocument();
}

// Makes the number of open tables equal to `wanted`. Closing goes from the innermost table
// outwards, and each table opened goes on top of the stack, so target() then gives the innermost
// cell.
void RtfReader::syncTables(size_t wanted) {
    if (wanted == tables_.size()) return;
    // This comes before the stack changes, while target() still gives the document that was
    // current until now.
    flushRun();
    while (tables_.size() > wanted) closeTable();
    while (tables_.size() < wanted) {
        if (!newParagraph_) finishParagraph(false);
        tables_.push_back(std::make_unique<RtfTableBuilder>(page_.diagnostics));
        newParagraph_ = true;
    }
}

void RtfReader::closeTable() {
    // The builder leaves the stack before it builds, so target() below gives the enclosing cell or
    // the root, and an empty stack tells that this was the outermost table.
    auto builder = std::move(tables_.back());
    tables_.pop_back();
    try {
        auto table = builder->build(tables_.empty() ? rowDef_ : nestedRowDef_, tokens_.position());
        Item& item = target().append(std::move(table));
        item.startsParagraph = true;
        item.paraNo = findOrAddParaStyle(page_.styles, ParaStyle{});
    } catch (const Error& e) {
        // A table that cannot be built costs only itself: it is already off the stack, and reading
        // goes on.
        warn(e.code(), e.detail() + "; the table is left out");
    }
    newParagraph_ = true;
}

void RtfReader::endCell(size_t depth) {
    // This closes deeper tables and opens missing ones. As `depth` is at least 1 at the calls
    // above, tables_.back() exists afterwards.
    syncTables(depth);
    endParagraph(true);
    tables_.back()->endCell();
    newParagraph_ = true;
}

void RtfReader::endRow(size_t depth) {
    syncTables(depth);
    flushRun();
    tables_.back()->endRow(depth > 1 ? nestedRowDef_ : rowDef_, tokens_.position());
    newParagraph_ = true;
}

}  // namespace qb::rich
