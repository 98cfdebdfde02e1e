#include "search/title_matches.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace qb::search {

TitleMatches::TitleMatches(std::shared_ptr<const TitleIndex> index, std::u16string_view text)
    : index_(std::move(index)) {
    findMatches(titleFilterWords(text));
    keepMatchesAndAncestors();
    listKeptChildren();
}

// The longest word, likely the rarest, is looked for in all names in one scan; the
// others only in the names that hold it.
void TitleMatches::findMatches(std::vector<std::u16string> words) {
    const TitleIndex& index = *index_;
    if (words.empty()) {
        matches_.resize(index.size());
        std::iota(matches_.begin(), matches_.end(), size_t{0});
        return;
    }
    std::sort(words.begin(), words.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    const std::u16string_view all = index.foldedNames();
    size_t position = 0;
    for (size_t at = all.find(words.front()); at != std::u16string_view::npos;
         at = all.find(words.front(), index.nameEnd(position) + 1)) {
        while (index.nameEnd(position) < at) ++position;
        matches_.push_back(position);
    }
    for (size_t w = 1; w < words.size(); ++w)
        std::erase_if(matches_, [&](size_t p) {
            return index.foldedName(p).find(words[w]) == std::u16string_view::npos;
        });
}

// Each ancestor chain is walked only up to the first note already kept, so keeping
// costs one step per kept note however many matches share it.
void TitleMatches::keepMatchesAndAncestors() {
    rows_.assign(index_->size(), kHidden);
    for (size_t match : matches_)
        for (size_t p = match; p != TitleIndex::kTopLevel && rows_[p] == kHidden;
             p = index_->parentOf(p))
            rows_[p] = 0;
}

// Kept notes in tree order come in the order of their rows under each parent: one pass
// counts the rows, one turns the counts into starts, one places the notes.
void TitleMatches::listKeptChildren() {
    const size_t n = index_->size();
    childStart_.assign(n + 2, 0);
    for (size_t p = 0; p < n; ++p)
        if (rows_[p] != kHidden) rows_[p] = childStart_[slotOf(index_->parentOf(p))]++;
    size_t sum = 0;
    for (size_t& start : childStart_) sum += std::exchange(start, sum);
    children_.resize(sum);
    for (size_t p = 0; p < n; ++p)
        if (rows_[p] != kHidden)
            children_[childStart_[slotOf(index_->parentOf(p))] + rows_[p]] = index_->node(p);
}

size_t TitleMatches::slotOf(size_t parentPosition) const {
    return parentPosition == TitleIndex::kTopLevel ? index_->size() : parentPosition;
}

NoteNode* TitleMatches::firstMatch() const {
    return matches_.empty() ? nullptr : index_->node(matches_.front());
}

std::span<NoteNode* const> TitleMatches::children(const NoteNode* parent) const {
    size_t slot = index_->size();
    if (parent) {
        const std::optional<size_t> position = index_->positionOf(parent);
        if (!position || rows_[*position] == kHidden) return {};
        slot = *position;
    }
    return std::span(children_).subspan(childStart_[slot],
                                        childStart_[slot + 1] - childStart_[slot]);
}

std::optional<size_t> TitleMatches::rowOf(const NoteNode* node) const {
    const std::optional<size_t> position = index_->positionOf(node);
    if (!position || rows_[*position] == kHidden) return std::nullopt;
    return rows_[*position];
}

std::vector<NoteNode*> TitleMatches::branches() const {
    std::vector<NoteNode*> result;
    for (size_t p = 0; p < index_->size(); ++p)
        if (rows_[p] != kHidden && childStart_[p + 1] > childStart_[p])
            result.push_back(index_->node(p));
    return result;
}

}  // namespace qb::search
