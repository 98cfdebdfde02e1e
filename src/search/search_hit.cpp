#include "search/search_hit.h"

namespace qb::search {

SearchHitRecord hitRecord(const SearchRow& row, size_t index) {
    SearchHitRecord hit = row.note;
    hit.rowKind = kHitRow;
    hit.ranking = 0;
    hit.snippet = std::u16string(row.hitSnippets[index]);
    hit.ordinal = static_cast<int32_t>(index) + 1;
    return hit;
}

}  // namespace qb::search
