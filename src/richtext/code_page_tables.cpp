/*
 * Builds and caches the byte-to-character tables. A table is filled on the first request for its
 * code page and then reused; its pointer stays valid as long as the CodePageTables object, because
 * entries are never removed.
 */
#include "richtext/code_page_tables.h"

#include <string>

#include "core/code_page.h"

namespace qb::rich {

namespace {

bool isMultiByte(int codePage) {
    switch (codePage) {
        case 932:
        case 936:
        case 949:
        case 950:
        case 1200:
        case 1361:
        case 20932:
        case 51949:
        case 54936:
        case 65001:
            return true;
        default:
            return false;
    }
}

}  // namespace

const CodePageTables::Table* CodePageTables::singleByte(int codePage) {
    if (isMultiByte(codePage)) return nullptr;
    auto& table = tables_[codePage];
    if (!table) {
        table = std::make_unique<Table>();
        for (size_t byte = 0; byte < table->size(); ++byte) {
            // A byte that does not decode to exactly one UTF-16 unit on its own gets the
            // replacement character, so each entry is defined.
            std::u16string unit = decodeCodePage(std::string(1, static_cast<char>(byte)), codePage);
            (*table)[byte] = unit.size() == 1 ? unit[0] : u'\uFFFD';
        }
    }
    return table.get();
}

}  // namespace qb::rich
