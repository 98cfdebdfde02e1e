#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "richtext/rich_page.h"

// Documents built in code that hold every item kind, for tests, fuzz seeds, benchmarks
// and the sample book.
namespace qb::rich {

// A 4×4 PNG picture.
std::vector<uint8_t> samplePng();

// Every item kind once or more: styled and Unicode text, links, checkpoints, soft and
// page breaks, tabs, a horizontal line, pictures, bullets, hotspots, an annotation
// control with its own document, a numbered list, a table with merged cells and a nested
// table, a label, a sequence and a footnote; with background and layout.
RichPage sampleRichPage();

// Paragraphs of ordinary text until the RVF form reaches about `bytes` bytes.
RichPage largeRichPage(size_t bytes);

}  // namespace qb::rich
