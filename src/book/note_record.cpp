/*
 * Splits a stored note into common fields and a separately allocated rare part, and joins them
 * again in stored(). A null rare_ stands for the defaults, so reads go through rare() and changes
 * through changeRare().
 */
#include "book/note_record.h"

namespace qb {

namespace {

const NoteRareFields kDefaultRareFields;

std::unique_ptr<NoteRareFields> copyOf(const std::unique_ptr<NoteRareFields>& rare) {
    return rare ? std::make_unique<NoteRareFields>(*rare) : nullptr;
}

}  // namespace

TNoteRecord::TNoteRecord(StoredNoteRecord stored)
    : NoteCommonFields(std::move(static_cast<NoteCommonFields&>(stored))) {
    // The move above took only the common base, so the rare fields are still intact here.
    auto& rare = static_cast<NoteRareFields&>(stored);
    if (!(rare == kDefaultRareFields)) rare_ = std::make_unique<NoteRareFields>(std::move(rare));
}

TNoteRecord::TNoteRecord(const TNoteRecord& other)
    : NoteCommonFields(other), rare_(copyOf(other.rare_)) {}

TNoteRecord& TNoteRecord::operator=(const TNoteRecord& other) {
    if (this != &other) {
        NoteCommonFields::operator=(other);
        rare_ = copyOf(other.rare_);
    }
    return *this;
}

const NoteRareFields& TNoteRecord::rare() const {
    return rare_ ? *rare_ : kDefaultRareFields;
}

NoteRareFields& TNoteRecord::changeRare() {
    if (!rare_) rare_ = std::make_unique<NoteRareFields>();
    return *rare_;
}

StoredNoteRecord TNoteRecord::stored() const {
    // Level stays 0, as the note does not keep it; the book writer supplies it.
    StoredNoteRecord whole;
    static_cast<NoteCommonFields&>(whole) = *this;
    static_cast<NoteRareFields&>(whole) = rare();
    return whole;
}

}  // namespace qb
