// qbtool export --text|--html BOOK NOTEID: a rich-text note as the scan search sees it
// (plain text) or as the page bridge builds it (HTML).
#include <iostream>

#include "core/code_page.h"
#include "password_options.h"
#include "qt_note_renderer.h"
#include "rich_note.h"
#include "richtext/qt/rich_text_document.h"
#include "richtext/text_export.h"

namespace qbtool {
namespace {

int run(const Args& args) {
    bool html = args.flag("--html");
    if (html == args.flag("--text")) {
        std::cerr << "qbtool: export needs one of --text and --html\n";
        return kUsage;
    }
    int code = kDone;
    Problems problems;
    auto page = loadRichNote(args, code, problems);
    if (!page) return code;
    if (html) {
        ensureQtApplication();
        std::cout << qb::rich::buildTextDocument(*page)->toHtml().toStdString();
    } else {
        std::cout << qb::utf16ToUtf8(qb::rich::plainText(page->document)) << "\n";
    }
    return problems.report(args);
}

QBTOOL_VERB("export", "export --text|--html [--strict] [PASSWORDS] BOOK NOTEID", bookOptions(),
            run);

}  // namespace
}  // namespace qbtool
