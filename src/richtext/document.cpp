#include "richtext/document.h"

#include "core/code_page.h"

namespace qb::rich {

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

const Label* Item::label() const {
    if (auto* label = std::get_if<Label>(&payload)) return label;
    if (auto* sequence = std::get_if<Sequence>(&payload)) return &sequence->label;
    if (auto* note = std::get_if<Note>(&payload)) return &note->label;
    return nullptr;
}

const std::string* Item::extra(std::string_view key) const {
    for (const auto& e : extras)
        if (e.key == key) return &e.value;
    return nullptr;
}

Item& Document::append(ItemKind kind, ItemPayload payload) {
    Item& item = items.emplace_back();
    item.kind = kind;
    item.payload = std::move(payload);
    return item;
}

std::u16string itemText(const Item& item, int charset) {
    if (!item.isText()) return {};
    const TextRun& run = item.text();
    if (run.unicode) return run.wide;
    return decodeCodePage(run.bytes, codePageOfCharset(charset));
}

}  // namespace qb::rich
