/*
 * Joins the query words once into one search text, whose hits in a fragment then become marks.
 */
#include "search/hit_marks.h"

#include "search/search_words.h"

namespace qb::search {

HitMarkWords::HitMarkWords(const std::vector<std::u16string>& words)
    : hits_(joinSearchWords(words)) {}

std::vector<HitMark> HitMarkWords::find(std::u16string_view fragment) const {
    std::vector<HitMark> marks;
    for (const QueryHit& hit : hits_.find(fragment, fragment.size()))
        marks.push_back({hit.word, hit.start, hit.length});
    // Empty without a hit; otherwise in the order the hits came.
    return marks;
}

}  // namespace qb::search
