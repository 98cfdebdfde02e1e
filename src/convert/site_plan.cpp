/*
 * Walks the book once to fix a file name for each included note, then sorts three arrays so that
 * the lookups can use binary search. The page entries hold offsets into one shared text buffer, so
 * they stay right while that buffer grows and moves. The lookups for links also know notes that
 * were left out; whoever follows a link must still ask fileOf() whether the note found has a page.
 */
#include "convert/site_plan.h"

#include <algorithm>
#include <limits>

#include "convert/page_names.h"
#include "core/ascii.h"
#include "core/error.h"

namespace qb::convert {
namespace {

// Names compared as if both were in ASCII lower case, without making lower-case copies.
bool lowerLess(std::u16string_view a, std::u16string_view b) {
    return std::ranges::lexicographical_compare(
        a, b, [](char16_t x, char16_t y) { return asciiLower(x) < asciiLower(y); });
}

int32_t idOf(const NoteNode* node) {
    return node->record.NoteId;
}

std::u16string_view nameOf(const NoteNode* node) {
    return node->record.Name;
}

}  // namespace

std::u16string shownName(const NoteNode& node) {
    return node.record.Name.empty() ? u"Untitled" : node.record.Name;
}

SitePlan::SitePlan(const Book& book, std::string_view extension,
                   const std::function<bool(const NoteNode&)>& included) {
    pages_.reserve(book.notes.size());
    richTextById_.reserve(book.notes.size());
    byLowerName_.reserve(book.notes.size());
    PageNames names;
    book.notes.forEach([&](const NoteNode& node) {
        const TNoteRecord& note = node.record;
        if (note.Kind == nkRichText) richTextById_.push_back(&node);
        byLowerName_.push_back(&node);
        if (!included(node)) return;
        const std::string name = names.name(note.Name, note.NoteId);
        // The check comes before the narrowing casts: once the end of this name fits 32 bits, its
        // start and length do too.
        if (fileNames_.size() + name.size() + extension.size() >
            std::numeric_limits<uint32_t>::max())
            throw Error(ErrorCode::LimitExceeded, -1, "too many page names for one site");
        // With names "a" and "b" and the extension ".html", the entries are start 0, length 6 and
        // start 6, length 6.
        pages_.push_back({&node, static_cast<uint32_t>(fileNames_.size()),
                          static_cast<uint32_t>(name.size() + extension.size())});
        fileNames_.append(name).append(extension);
    });
    std::ranges::sort(pages_, std::ranges::less(), &Page::node);
    // Stable, so that of equal keys the first in tree order comes first, as links want.
    std::ranges::stable_sort(richTextById_, std::ranges::less(), idOf);
    std::ranges::stable_sort(byLowerName_, lowerLess, nameOf);
}

std::optional<std::string_view> SitePlan::fileOf(const NoteNode& node) const {
    auto it = std::ranges::lower_bound(pages_, &node, std::ranges::less(), &Page::node);
    if (it == pages_.end() || it->node != &node) return std::nullopt;
    return std::string_view(fileNames_).substr(it->start, it->length);
}

const NoteNode* SitePlan::findRichTextNote(int32_t noteId) const {
    auto it = std::ranges::lower_bound(richTextById_, noteId, std::ranges::less(), idOf);
    return it != richTextById_.end() && idOf(*it) == noteId ? *it : nullptr;
}

const NoteNode* SitePlan::findNoteByName(std::u16string_view lowerName) const {
    auto it = std::ranges::lower_bound(byLowerName_, lowerName, lowerLess, nameOf);
    // The match found is not less than the name sought; if the name sought is not less either,
    // they are equal apart from ASCII case.
    return it != byLowerName_.end() && !lowerLess(lowerName, nameOf(*it)) ? *it : nullptr;
}

}  // namespace qb::convert
