#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb::search {

// Numbers distinct keys densely from 0 in the order they are first met. The keys live
// one after another in one buffer and the table holds only their hashes and places, so
// that a look-up touches one slot of the table and the key's bytes: a build looks up
// every word it meets, and node-based maps spent most of the build chasing pointers.
class WordSlots {
public:
    WordSlots();

    // The number of the key; a new key gets the next one and sets `added`.
    uint32_t findOrAdd(std::string_view key, bool& added);
    uint32_t size() const { return count_; }

private:
    struct Entry {
        uint32_t hash = 0;
        uint32_t slot = kEmpty;
        uint32_t keyAt = 0;
        uint32_t keyLength = 0;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;

    void grow();

    std::vector<Entry> entries_;  // a power of two, at most half full
    std::string keys_;
    uint32_t count_ = 0;
};

}  // namespace qb::search
