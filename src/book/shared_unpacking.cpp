#include "book/shared_unpacking.h"

namespace qb {

// A slot holds the packed bytes it was made for: while it lives their address cannot be
// taken by other bytes, so the address identifies them.
struct SharedUnpacking::Slot {
    SharedBytes packed;
    std::once_flag once;
    UnpackedContent content;
};

SharedUnpacking::SharedUnpacking(UnpackFn unpack) : unpack_(std::move(unpack)) {}

std::shared_ptr<SharedUnpacking::Slot> SharedUnpacking::slotFor(const SharedBytes& packed) {
    std::lock_guard lock(mutex_);
    std::erase_if(slots_, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Slot>& entry = slots_[{packed.data(), packed.size()}];
    std::shared_ptr<Slot> slot = entry.lock();
    if (!slot) {
        slot = std::make_shared<Slot>();
        slot->packed = packed;
        entry = slot;
    }
    return slot;
}

std::shared_ptr<const UnpackedContent> SharedUnpacking::unpack(const SharedBytes& packed) {
    std::shared_ptr<Slot> slot = slotFor(packed);
    // Later callers wait here for the first one's unpacking.
    std::call_once(slot->once, [&] { slot->content = unpack_(slot->packed.span()); });
    return {slot, &slot->content};
}

SharedUnpacking& sharedUnpacking() {
    static SharedUnpacking shared;
    return shared;
}

}  // namespace qb
