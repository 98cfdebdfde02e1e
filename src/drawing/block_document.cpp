/*
 * Keeps a drawing's Root, paper and unit in step, and reads drawings whose form is not known
 * beforehand. Each candidate form becomes an Attempt, and the attempts run in turn on the same
 * document until one reads whole. Since they share that document, a failed series ends by running
 * the best candidate again, so that its partial result is the one left.
 */
#include "drawing/block_document.h"

#include <functional>
#include <optional>

#include "core/error.h"
#include "drawing/units.h"
#include "streaming/text_form.h"

namespace qb::drawing {

BlockDocument::BlockDocument() {
    Clear();
}

void BlockDocument::replaceRoot(std::unique_ptr<Root> root) {
    // There is no old Root only when the constructor makes the first one. Later the hooks must
    // move across before the old Root is destroyed below, or the viewer would no longer hear from
    // the drawing.
    if (root_) {
        root->onInvalidateRect = std::move(root_->onInvalidateRect);
        root->onChange = std::move(root_->onChange);
        root->onSurfaceRequest = std::move(root_->onSurfaceRequest);
    }
    root_ = std::move(root);
    root_->documentUnit = unit_;
}

void BlockDocument::Clear() {
    std::unique_ptr<Block> fresh = createBlock(BlockClass::Root);
    replaceRoot(std::unique_ptr<Root>(static_cast<Root*>(fresh.release())));
}

void BlockDocument::SetUnitType(UnitType unit) {
    if (unit == unit_) return;
    // The tree and the paper are both converted from the old unit, so unit_ may change only after
    // them.
    root_->ConvertUnits(unit_, unit);
    double ratio = unitRatio(unit_, unit);
    Paper.Width = convertLength(Paper.Width, ratio);
    Paper.Height = convertLength(Paper.Height, ratio);
    unit_ = unit;
    root_->documentUnit = unit;
}

void BlockDocument::SetPaperKind(PaperKind kind) {
    Paper.setKind(kind);
    double ratio = unitRatio(UnitType::Inch, unit_);
    Paper.Width = convertLength(Paper.Width, ratio);
    Paper.Height = convertLength(Paper.Height, ratio);
}

namespace {

using Attempt = std::function<Result<size_t>(BlockDocument&)>;

// The attempt holds a view of the bytes, not a copy, so it must run while the caller's data is
// alive.
Attempt binaryFrom(std::span<const uint8_t> data) {
    return [data](BlockDocument& document) { return document.ReadBinary(data); };
}

// Offsets in the binary form made from a text mean nothing in the text, so they go.
Attempt textForm(std::span<const uint8_t> data) {
    return [data](BlockDocument& document) -> Result<size_t> {
        Result<std::vector<uint8_t>> binary = streaming::convertTextToBinary(data);
        if (!binary) {
            // ReadBinary has not run in this attempt, so what an earlier attempt or drawing left
            // has to be removed here.
            document.Clear();
            document.diagnostics.clear();
            return binary.error();
        }
        Result<size_t> read = document.ReadBinary(binary.value());
        for (Diagnostic& d : document.diagnostics) d.offset = -1;
        if (!read) return Error(read.error().code(), -1, read.error().detail());
        // The size of the text, not of the binary form made from it.
        return data.size();
    };
}

// The first attempt that reads whole wins. When none does, the first that recognised
// its form (got past the signature or the first keyword) is the data's own form, so
// its fault is the damage to report and its partial tree the one to keep.
void readFirstWhole(BlockDocument& document, std::span<const Attempt> attempts) {
    std::optional<size_t> recognised;
    for (size_t i = 0; i < attempts.size(); ++i) {
        Result<size_t> read = attempts[i](document);
        if (read) return;
        if (!recognised && read.error().code() != ErrorCode::NotAComponentStream) recognised = i;
    }
    Diagnostic stop{ErrorCode::NotAComponentStream,
                    "the drawing is neither a binary nor a text component stream", 0};
    if (recognised) {
        // Later attempts may have replaced the partial tree, so the recognised form is read again
        // to bring it back.
        Result<size_t> read = attempts[*recognised](document);
        stop = {read.error().code(), read.error().detail(), read.error().offset()};
    }
    // Inserted after the second read, so that the fault stands ahead of the entries that read
    // added.
    document.diagnostics.insert(document.diagnostics.begin(), std::move(stop));
}

}  // namespace

void BlockDocument::ReadAnyForm(std::span<const uint8_t> data) {
    const Attempt attempts[] = {textForm(data), binaryFrom(data)};
    readFirstWhole(*this, attempts);
}

void BlockDocument::ReadWithFallbacks(std::span<const uint8_t> data, size_t position) {
    // A subspan starting past the end is undefined. A position equal to the size is allowed and
    // gives the first attempt an empty span.
    if (position > data.size()) return ReadAnyForm(data);
    const Attempt attempts[] = {binaryFrom(data.subspan(position)), textForm(data),
                                binaryFrom(data)};
    readFirstWhole(*this, attempts);
}

std::vector<uint8_t> BlockDocument::WriteBinary() const {
    ByteWriter out;
    WriteBinary(out);
    return out.take();
}

}  // namespace qb::drawing
