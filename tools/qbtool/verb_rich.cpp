// qbtool rich BOOK NOTEID: a rich-text note's model (styles, items, tables) as stable text.
#include <iostream>

#include "rich_note.h"
#include "richtext/rich_dump.h"

namespace qbtool {
namespace {

int run(const Args& args) {
    int code = kDone;
    auto page = loadRichNote(args, code);
    if (!page) return code;
    std::cout << "styles:\n"
              << qb::rich::dumpStyles(page->styles) << "document:\n"
              << qb::rich::dumpDocument(page->document, page->styles);
    printDiagnostics(*page);
    return page->diagnostics.empty() ? kDone : kDamaged;
}

QBTOOL_VERB("rich", "rich [--password TEXT] BOOK NOTEID", {"--password"}, run);

}  // namespace
}  // namespace qbtool
