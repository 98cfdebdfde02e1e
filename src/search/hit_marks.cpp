#include "search/hit_marks.h"

#include "search/query_match.h"

namespace qb::search {

HitMarkWords::HitMarkWords(const std::vector<std::u16string>& words)
    : upperWords_(upperForMatching(words)) {}

std::vector<HitMark> HitMarkWords::find(std::u16string_view fragment) const {
    std::vector<HitMark> marks;
    if (upperWords_.empty() || fragment.empty()) return marks;
    const std::u16string upper = upperForMatching(fragment);
    for (size_t i = 0; i < upperWords_.size(); ++i) {
        const size_t at = findFirstEndingWord(upper, upperWords_[i], 0);
        if (at != std::u16string_view::npos) marks.push_back({i, at, upperWords_[i].size()});
    }
    return marks;
}

}  // namespace qb::search
