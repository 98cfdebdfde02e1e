#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/byte_writer.h"
#include "drawing/block.h"
#include "drawing/paper_options.h"

namespace qb::drawing {

// A drawing: unit, paper and the Root of the block tree, which it owns.
//
// Reading is strict: an unknown class or property, a value of the wrong type, an unknown
// enumeration identifier, a duplicate block name or a damaged stream fails the whole read,
// and the document is left with an empty Root (paper and unit as the failed read left
// them), never half a tree.
class BlockDocument {
public:
    BlockDocument();

    std::string Name = "BlockDocument";
    int32_t Tag = 0;
    PaperOptions Paper;

    UnitType unitType() const { return unit_; }
    // Converts the Root's tree and the paper to `unit` when it differs, then stores it.
    void SetUnitType(UnitType unit);
    // Sets the paper preset in inches and converts it to the document's unit.
    void SetPaperKind(PaperKind kind);

    Root& root() { return *root_; }
    const Root& root() const { return *root_; }
    // Puts a new empty Root in place of the current one; paper, unit and hooks stay.
    void Clear();

    // Reads one binary document ("TPF0" and the document record) from the start of
    // `data`, then runs the post-load steps. Throws qb::Error; on failure the document
    // holds an empty Root.
    void ReadBinary(std::span<const uint8_t> data);
    // The text form from the start of `data`, else the binary form from its start.
    // Never throws; returns false, with an empty Root, when neither reads.
    bool ReadAnyForm(std::span<const uint8_t> data);
    // What the viewer does with a stream: binary from `position`, else the text form and
    // then the binary form from the start. Never throws; false with an empty Root when
    // nothing reads.
    bool ReadWithFallbacks(std::span<const uint8_t> data, size_t position);
    // "TPF0" and the document record, appended to `out`.
    void WriteBinary(ByteWriter& out) const;
    std::vector<uint8_t> WriteBinary() const;

    // One device pixel in document units, published by the viewer for minimum widths.
    double pixelSize = 1.0 / 96.0;

private:
    friend class DocumentReader;
    void replaceRoot(std::unique_ptr<Root> root);

    UnitType unit_ = UnitType::Inch;
    std::unique_ptr<Root> root_;
};

}  // namespace qb::drawing
