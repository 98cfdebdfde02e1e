#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/byte_writer.h"
#include "core/diagnostic.h"
#include "core/result.h"
#include "drawing/block.h"
#include "drawing/paper_options.h"

namespace qb::drawing {

// A drawing: unit, paper and the Root of the block tree, which it owns.
//
// Reading is strict about what it accepts: an unknown class or property, a value of the
// wrong type, an unknown enumeration identifier, a duplicate block name or a damaged
// stream stops the read. What was read before the fault stays (paper, unit and the
// blocks read so far, with the post-load steps run on them), so that a damaged drawing
// still shows what survived; the fault is reported, never silently dropped.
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
    // `data`, then runs the post-load steps. Gives the number of bytes the document took,
    // or the fault that stopped the read (Error(NotAComponentStream) without the
    // signature), with its offset in `data`; the document then keeps what was read before
    // it. `diagnostics` holds what the post-load steps passed over.
    Result<size_t> ReadBinary(std::span<const uint8_t> data);
    // The text form from the start of `data`, else the binary form from its start. Never
    // fails: when neither form reads whole, the document keeps what the form the data is
    // written in gave before its fault (nothing when the data is in neither form), and the
    // fault is the first entry of `diagnostics`. Faults in a text form past its syntax
    // have no offset, since the text has none for them.
    void ReadAnyForm(std::span<const uint8_t> data);
    // What the viewer does with a stream: binary from `position`, else the text form and
    // then the binary form from the start, with ReadAnyForm's rules.
    void ReadWithFallbacks(std::span<const uint8_t> data, size_t position);
    // "TPF0" and the document record, appended to `out`.
    void WriteBinary(ByteWriter& out) const;
    std::vector<uint8_t> WriteBinary() const;

    // What the last read passed over or where it stopped, in the order met.
    Diagnostics diagnostics;

    // One device pixel in document units, published by the viewer for minimum widths.
    double pixelSize = 1.0 / 96.0;

private:
    friend class DocumentReader;
    void replaceRoot(std::unique_ptr<Root> root);

    UnitType unit_ = UnitType::Inch;
    std::unique_ptr<Root> root_;
};

}  // namespace qb::drawing
