#pragma once

#include "richtext/rich_dump.h"
#include "richtext/rich_page.h"
#include "richtext/rvf_writer.h"
#include "richtext/text_export.h"

// Runs everything the reader does with a loaded page, so the fuzzers reach it too.
inline void exercisePage(const qb::rich::RichPage& page) {
    using namespace qb::rich;
    (void)plainText(page.document);
    (void)countDocument(page.document, page.styles);
    enumerateWords(page.document, page.styles, [](std::string_view) { return true; });
    (void)dumpDocument(page.document, page.styles);
    (void)writeRvf(page.document, &page.styles);
}
