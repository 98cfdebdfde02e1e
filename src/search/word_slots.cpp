/*
 * Numbers keys through an open-addressed hash table with linear probing: a look-up starts at the
 * hash masked to the table size and walks on, wrapping round, until it meets the key or a free
 * entry, which then takes the key and the next number.
 */
#include "search/word_slots.h"

#include <stdexcept>

namespace qb::search {

namespace {

// FNV-1a: short words, and no need to resist chosen collisions in a word index.
uint32_t hashOf(std::string_view key) {
    uint32_t hash = 2166136261u;
    for (char c : key) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

}  // namespace

WordSlots::WordSlots() : entries_(1024) {}

uint32_t WordSlots::findOrAdd(std::string_view key, bool& added) {
    const uint32_t hash = hashOf(key);
    const size_t mask = entries_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Entry& entry = entries_[i];
        if (entry.slot == kEmpty) {
            if (keys_.size() + key.size() > UINT32_MAX || count_ == kEmpty - 1)
                throw std::length_error("too many words");
            entry = {hash, count_, static_cast<uint32_t>(keys_.size()),
                     static_cast<uint32_t>(key.size())};
            keys_.append(key);
            added = true;
            const uint32_t slot = count_++;
            // The 513th key makes 1026 > 1024 and doubles the table, so probing keeps finding free
            // entries to stop at. `entry` dangles after that, hence the number held in `slot`.
            if (count_ * 2 > entries_.size()) grow();
            return slot;
        }
        if (entry.hash == hash &&
            std::string_view(keys_).substr(entry.keyAt, entry.keyLength) == key) {
            added = false;
            return entry.slot;
        }
    }
}

void WordSlots::grow() {
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    const size_t mask = entries_.size() - 1;
    for (const Entry& entry : old) {
        if (entry.slot == kEmpty) continue;
        // The mask is wider now, so places are worked out again from the stored hash.
        size_t i = entry.hash & mask;
        while (entries_[i].slot != kEmpty) i = (i + 1) & mask;
        entries_[i] = entry;
    }
}

}  // namespace qb::search
