#include "convert/page_names.h"

#include "core/ascii.h"

namespace qb::convert {
namespace {

constexpr size_t kLongestStem = 48;

std::string stemOf(std::u16string_view title) {
    std::string stem;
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

}  // namespace

PageNames::PageNames() : taken_{"index", "search", "bookmarks", "nav", "toc", "cover", "style"} {}

std::string PageNames::name(std::u16string_view title, int32_t noteId) {
    std::string stem = stemOf(title);
    if (stem.empty()) stem = "note-" + std::to_string(noteId);
    std::string candidate = stem;
    for (int n = 2; !taken_.insert(candidate).second; ++n)
        candidate = stem + "-" + std::to_string(n);
    return candidate;
}

}  // namespace qb::convert
