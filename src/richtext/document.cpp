/*
 * Gives typed access to an item's variant payload and to its rarely used attributes. The payload
 * accessors answer null when the item holds another kind, so callers can probe an item without
 * checking its kind first. Tag, name and extras share one heap block that is created on the first
 * write that needs it; until then the getters read from a common empty object.
 */
#include "richtext/document.h"

namespace qb::rich {

// Spans are half-open: a cell at row 1, column 2 with colSpan 2 and rowSpan 1 answers for columns
// 2 and 3, not 4. A slot outside every cell gives null. The pointer refers into cells, so changing
// that vector can invalidate it.
const TableCell* Table::cellAt(int row, int column) const {
    for (const auto& cell : cells)
        if (row >= cell.row && row < cell.row + cell.rowSpan && column >= cell.column &&
            column < cell.column + cell.colSpan)
            return &cell;
    return nullptr;
}

const Table* Item::table() const {
    auto* table = std::get_if<std::unique_ptr<Table>>(&payload);
    return table ? table->get() : nullptr;
}

const Control* Item::control() const {
    auto* control = std::get_if<std::unique_ptr<Control>>(&payload);
    return control ? control->get() : nullptr;
}

const Sequence* Item::sequence() const {
    auto* sequence = std::get_if<std::unique_ptr<Sequence>>(&payload);
    return sequence ? sequence->get() : nullptr;
}

Sequence* Item::sequence() {
    auto* sequence = std::get_if<std::unique_ptr<Sequence>>(&payload);
    return sequence ? sequence->get() : nullptr;
}

const Picture* Item::picture() const {
    // get_if matches the exact alternative and not a base class, so the derived HotPicture needs
    // its own test. image() and note() do the same for their pairs.
    if (auto* picture = std::get_if<Picture>(&payload)) return picture;
    return std::get_if<HotPicture>(&payload);
}

const ImageListImage* Item::image() const {
    if (auto* bullet = std::get_if<Bullet>(&payload)) return bullet;
    return std::get_if<Hotspot>(&payload);
}

const Note* Item::note() const {
    if (auto* footnote = std::get_if<Footnote>(&payload)) return footnote;
    return std::get_if<Endnote>(&payload);
}

// Labels and note references are labels themselves; sequences and notes hold one as a member,
// reached through their own accessors.
const Label* Item::label() const {
    if (auto* label = std::get_if<Label>(&payload)) return label;
    if (auto* reference = std::get_if<NoteReference>(&payload)) return reference;
    if (const Sequence* s = sequence()) return &s->label;
    if (const Note* n = note()) return &n->label;
    return nullptr;
}

namespace {
// The getters return references, so the empty fallback needs static lifetime.
const ItemAttributes kNoAttributes;
}

ItemAttributes& Item::attributes() {
    if (!attributes_) attributes_ = std::make_unique<ItemAttributes>();
    return *attributes_;
}

const std::string& Item::tag() const {
    return (attributes_ ? *attributes_ : kNoAttributes).tag;
}

void Item::setTag(std::string tag) {
    // An empty value is still written when the block exists, since it may have to clear an earlier
    // tag.
    if (attributes_ || !tag.empty()) attributes().tag = std::move(tag);
}

const std::string& Item::name() const {
    return (attributes_ ? *attributes_ : kNoAttributes).name;
}

void Item::setName(std::string name) {
    if (attributes_ || !name.empty()) attributes().name = std::move(name);
}

const std::vector<ExtraProperty>& Item::extras() const {
    return (attributes_ ? *attributes_ : kNoAttributes).extras;
}

void Item::setExtras(std::vector<ExtraProperty> extras) {
    if (attributes_ || !extras.empty()) attributes().extras = std::move(extras);
}

void Item::addExtra(std::string key, std::string value) {
    // Allocates the block even for an empty key or value, and appends without looking for the same
    // key; extra() then finds the first one.
    attributes().extras.push_back({std::move(key), std::move(value)});
}

const std::string* Item::extra(std::string_view key) const {
    for (const auto& e : extras())
        if (e.key == key) return &e.value;
    return nullptr;
}

Item& Document::append(ItemPayload payload) {
    // The reference lasts only until a later append makes the vector reallocate.
    return items.emplace_back(std::move(payload));
}

const std::u16string& itemText(const Item& item) {
    static const std::u16string kNone;
    return item.isText() ? item.text().text : kNone;
}

}  // namespace qb::rich
