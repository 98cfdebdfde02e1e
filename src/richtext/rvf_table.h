#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "richtext/document.h"

// The table stream of an RVF table record: a component stream with the root object
// "TRVTableSW", its T.* properties and the cell grid "C", whose cells carry their own
// RVF documents in C.Data.
//
// Strictness: a damaged stream throws Error (the record is lost); a grid whose cells do
// not fill their slots is repaired with empty cells and recorded in `diagnostics` at
// `offset`, where the stream stands in the data being read.
namespace qb::rich {

using CellDocumentReader = std::function<std::unique_ptr<Document>(std::span<const uint8_t>)>;
using CellDocumentWriter = std::function<std::vector<uint8_t>(const Document&)>;

std::unique_ptr<Table> readTableStream(std::span<const uint8_t> bytes,
                                       const CellDocumentReader& readCell, Diagnostics& diagnostics,
                                       int64_t offset);

std::vector<uint8_t> writeTableStream(const Table& table, const CellDocumentWriter& writeCell);

// An empty cell document: one empty text item, as the component makes for a cell
// without data.
std::unique_ptr<Document> emptyCellDocument();

}  // namespace qb::rich
