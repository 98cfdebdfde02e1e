/*
 * Folds names and filter texts to upper case through one shared table and lays out a tree's names
 * for searching. The constructor walks the tree once, filling vectors that share the note's
 * position as their index and one long text of folded names, then sorts pairs of node and
 * position. Lookups by node search those pairs; the others go straight by position.
 */
#include "search/title_index.h"

#include <algorithm>
#include <array>
#include <functional>

#include "book/note_tree.h"
#include "core/limits.h"
#include "search/ansi_case.h"

namespace qb::search {
namespace {

// Folding every name of a large book one character at a time through the locale would
// cost more than the filter itself; the table is made once per process.
const std::array<char16_t, 0x10000>& upperTable() {
    // A local static is initialized once even when several threads arrive together; 65,536 units
    // of two bytes take 128 KB.
    static const auto table = [] {
        std::array<char16_t, 0x10000> t{};
        for (size_t c = 0; c < t.size(); ++c) t[c] = upperCharacter(static_cast<char16_t>(c));
        return t;
    }();
    return table;
}

void appendFolded(std::u16string_view text, std::u16string& out) {
    const auto& table = upperTable();
    for (char16_t c : text) out += table[c];
}

}  // namespace

std::u16string foldTitle(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendFolded(text, out);
    return out;
}

std::vector<std::u16string> titleFilterWords(std::u16string_view text) {
    text = text.substr(0, limits::kMaxTitleFilterChars);
    std::vector<std::u16string> words;
    size_t start = 0;
    // The extra turn past the end closes the last word. In "ab  c" words end at 2 and 5; at 3
    // start equals i, so no empty word arises.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] > u' ') continue;
        if (i > start) words.push_back(foldTitle(text.substr(start, i - start)));
        start = i + 1;
    }
    return words;
}

TitleIndex::TitleIndex(const NoteTree& tree) {
    nodes_.reserve(tree.size());
    parents_.reserve(tree.size());
    starts_.reserve(tree.size() + 1);
    // The latest position seen at each depth: in tree order a note's parent is the
    // latest note one level up.
    std::vector<size_t> latestAtDepth;
    tree.forEach([&](NoteNode& n) {
        const auto depth = static_cast<size_t>(n.depth());
        if (latestAtDepth.size() <= depth) latestAtDepth.resize(depth + 1);
        // Set before any deeper note comes: depths 0, 1, 1, 2 give the parents kTopLevel, 0, 0 and
        // 2.
        latestAtDepth[depth] = nodes_.size();
        parents_.push_back(depth == 0 ? kTopLevel : latestAtDepth[depth - 1]);
        nodes_.push_back(&n);
        starts_.push_back(folded_.size());
        appendFolded(n.record.Name, folded_);
        folded_ += u'\0';
    });
    // Closes the last name: "AB" and "C" make the starts 0, 3 and 5, so nameEnd(1) is 5 - 1 = 4,
    // the second NUL.
    starts_.push_back(folded_.size());
    byNode_.reserve(nodes_.size());
    for (size_t p = 0; p < nodes_.size(); ++p) byNode_.emplace_back(nodes_[p], p);
    // std::less orders unrelated pointers, which a plain < need not do; positionOf() must compare
    // the same way.
    std::sort(byNode_.begin(), byNode_.end(), [](const auto& a, const auto& b) {
        return std::less<const NoteNode*>()(a.first, b.first);
    });
}

std::optional<size_t> TitleIndex::positionOf(const NoteNode* node) const {
    const auto found = std::lower_bound(byNode_.begin(), byNode_.end(), node,
                                        [](const auto& entry, const NoteNode* n) {
                                            return std::less<const NoteNode*>()(entry.first, n);
                                        });
    if (found == byNode_.end() || found->first != node) return std::nullopt;
    return found->second;
}

std::u16string_view TitleIndex::foldedName(size_t position) const {
    return std::u16string_view(folded_).substr(nameStart(position),
                                               nameEnd(position) - nameStart(position));
}

}  // namespace qb::search
