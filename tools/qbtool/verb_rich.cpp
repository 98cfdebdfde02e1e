// qbtool rich [--strict] BOOK NOTEID: a rich-text note's model (styles, items, tables) as stable
// text.
#include <iostream>

#include "password_options.h"
#include "rich_note.h"
#include "richtext/rich_dump.h"

namespace qbtool {
namespace {

int run(const Args& args) {
    int code = kDone;
    Problems problems;
    auto page = loadRichNote(args, code, problems);
    if (!page) return code;
    std::cout << "styles:\n"
              << qb::rich::dumpStyles(page->styles) << "document:\n"
              << qb::rich::dumpDocument(page->document, page->styles);
    return problems.report(args);
}

QBTOOL_VERB("rich", "rich [--strict] [PASSWORDS] BOOK NOTEID", bookOptions(), run);

}  // namespace
}  // namespace qbtool
