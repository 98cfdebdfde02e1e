#pragma once

#include <cstdint>
#include <span>

#include "richtext/rich_page.h"

// Reads RTF into a page, as the page viewer does: text and paragraph styles are added
// to the page's sheet as needed (an equal style is reused), items are appended.
//
// Strictness: tolerant, like word processors. Unbalanced braces, junk after the end,
// unknown words and damaged pictures are passed over; what could not be used is
// recorded in the page's diagnostics. Font code pages decode \'hh bytes; \u with \uc
// fallbacks, \bin data, tables with merges, pictures, HYPERLINK fields (web and local
// targets: "#name" for a bookmark), bookmarks (as checkpoints) and list texts are read.
// Footnotes and endnotes (\ftnalt) become note items that own their text, numbered
// (\chftn) or with the custom mark written before them; headers and footers are kept
// in the page's margins. Not read: drawing shapes other than their fallback picture,
// and hidden text.
namespace qb::rich {

void insertRtf(RichPage& page, std::span<const uint8_t> bytes);

}  // namespace qb::rich
