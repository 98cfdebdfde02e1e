#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "richtext/document.h"
#include "richtext/rvf_reader.h"
#include "richtext/style_sheet.h"

// A document together with the style sheet it is shown with: the page viewer's state,
// and the hidden editor's. Loading merges the styles a document brings into the sheet.
namespace qb::rich {

struct RichPage {
    StyleSheet styles;
    Document document;
    Diagnostics diagnostics;
};

// Reads RVF and appends its items to the page. Styles stored in the file are merged
// into the page's sheet: a style that looks like one already there is reused, a new one
// is appended, and item style numbers follow. Numbers the sheet does not have become 0
// (with a diagnostic). The background and layout of the file replace the page's.
void insertRvf(RichPage& page, std::span<const uint8_t> bytes);

// Remaps `content`'s style numbers into `sheet`, adding the styles it brings.
void mergeStyles(RvfContent& content, StyleSheet& sheet, Diagnostics& diagnostics);

// Moves the items of `from` to the end of `to`; root-level records come along.
void appendDocument(Document& to, Document&& from);

// Computes what files do not store: sequence numbers, note numbers and list marker texts.
void computeNumbering(Document& document, const StyleSheet& styles);

}  // namespace qb::rich
