#include "drawing/block_document.h"

#include "core/error.h"
#include "drawing/units.h"
#include "streaming/text_form.h"

namespace qb::drawing {

BlockDocument::BlockDocument() {
    Clear();
}

void BlockDocument::replaceRoot(std::unique_ptr<Root> root) {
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

bool BlockDocument::ReadAnyForm(std::span<const uint8_t> data) {
    Clear();
    try {
        ReadBinary(streaming::convertTextToBinary(data));
        return true;
    } catch (const Error&) {
    }
    try {
        ReadBinary(data);
        return true;
    } catch (const Error&) {
    }
    return false;
}

bool BlockDocument::ReadWithFallbacks(std::span<const uint8_t> data, size_t position) {
    if (position <= data.size()) {
        try {
            ReadBinary(data.subspan(position));
            return true;
        } catch (const Error&) {
        }
    }
    return ReadAnyForm(data);
}

std::vector<uint8_t> BlockDocument::WriteBinary() const {
    ByteWriter out;
    WriteBinary(out);
    return out.take();
}

}  // namespace qb::drawing
