/*
 * Gives each page a distinct lower-case name. name() reduces the title to a stem and take()
 * records it, or reports it as used, in a hash table whose slots point into one long string of
 * names.
 */
#include "convert/page_names.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "core/ascii.h"
#include "core/error.h"

namespace qb::convert {
namespace {

constexpr size_t kLongestStem = 48;

std::string stemOf(std::u16string_view title) {
    std::string stem;
    // Each run of other characters becomes one hyphen, with none at either end: "Über  Uns!" gives
    // "ber-uns".
    for (char16_t c : title) {
        const char a = c < 0x80 ? asciiLower(static_cast<char>(c)) : ' ';
        if ((a >= 'a' && a <= 'z') || (a >= '0' && a <= '9'))
            stem += a;
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
        if (stem.size() >= kLongestStem) break;
    }
    while (!stem.empty() && stem.back() == '-') stem.pop_back();
    return stem;
}

size_t hashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

}  // namespace

PageNames::PageNames() {
    // Reserved before any title is seen, so a note called "Index" becomes "index-2".
    for (const char* own : {"index", "search", "bookmarks", "nav", "toc", "cover", "style"})
        take(own);
}

std::string PageNames::name(std::u16string_view title, int32_t noteId) {
    std::string stem = stemOf(title);
    if (stem.empty()) stem = "note-" + std::to_string(noteId);
    if (take(stem)) return stem;
    // The counter is kept per stem, so repeated titles do not retry old numbers. The loop is still
    // needed: a title "Intro 2" may already hold "intro-2".
    int& n = nextSuffix_.try_emplace(stem, 2).first->second;
    std::string candidate;
    do candidate = stem + "-" + std::to_string(n++);
    while (!take(candidate));
    return candidate;
}

bool PageNames::take(std::string_view name) {
    // At least half the slots stay free, so probing always ends: 16 slots hold 8 names.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        if (slots_[i] != 0) {
            if (givenAt(slots_[i]) == name) return false;
            continue;
        }
        if (given_.size() + name.size() >= std::numeric_limits<uint32_t>::max())
            throw Error(ErrorCode::LimitExceeded, -1, "too many page names for one site");
        // Stored as offset plus one, because 0 marks a free slot.
        slots_[i] = static_cast<uint32_t>(given_.size() + 1);
        given_.append(name).push_back('\0');
        ++count_;
        return true;
    }
}

std::string_view PageNames::givenAt(uint32_t slot) const {
    // The view ends at the null that take() appends.
    return given_.data() + slot - 1;
}

void PageNames::grow() {
    std::vector<uint32_t> old(std::max<size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (uint32_t slot : old) {
        if (slot == 0) continue;
        size_t i = hashOf(givenAt(slot)) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace qb::convert
