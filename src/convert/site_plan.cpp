#include "convert/site_plan.h"

#include "convert/page_names.h"
#include "core/ascii.h"

namespace qb::convert {

std::u16string shownName(const NoteNode& node) {
    return node.record.Name.empty() ? u"Untitled" : node.record.Name;
}

SitePlan::SitePlan(const Book& book, std::string_view extension,
                   const std::function<bool(const NoteNode&)>& included) {
    PageNames names;
    book.notes.forEach([&](const NoteNode& node) {
        const TNoteRecord& note = node.record;
        if (note.Kind == nkRichText) richTextById_.emplace(note.NoteId, &node);
        byLowerName_.emplace(asciiLower(note.Name), &node);
        if (!included(node)) return;
        pages_.push_back(&node);
        files_.emplace(&node, names.name(note.Name, note.NoteId) + std::string(extension));
    });
}

const std::string* SitePlan::fileOf(const NoteNode& node) const {
    auto it = files_.find(&node);
    return it == files_.end() ? nullptr : &it->second;
}

const NoteNode* SitePlan::findRichTextNote(int32_t noteId) const {
    auto it = richTextById_.find(noteId);
    return it == richTextById_.end() ? nullptr : it->second;
}

const NoteNode* SitePlan::findNoteByName(const std::u16string& lowerName) const {
    auto it = byLowerName_.find(lowerName);
    return it == byLowerName_.end() ? nullptr : it->second;
}

}  // namespace qb::convert
