#pragma once

#include <cstdint>
#include <vector>

#include "richtext/document.h"
#include "richtext/style_sheet.h"

// Writes the document model as RVF 1.3.1 (special strings in UTF-8), in binary form
// (binary payloads, raw UTF-16 text) or text form (hexadecimal payloads and Unicode
// text). Every item becomes its own record.
namespace qb::rich {

struct RvfWriteOptions {
    bool binary = true;
    // Store the style sheet's text, paragraph and list styles in the file.
    bool saveStyles = true;
    bool saveBackground = true;
    bool saveLayout = true;
};

// Texts the file read as 8-bit are stored as 8-bit text again, in the code page of their
// style's charset. `styles` may be null: then no collections are stored, whatever the
// options say, and 8-bit texts use the default charset.
std::vector<uint8_t> writeRvf(const Document& document, const StyleSheet* styles,
                              const RvfWriteOptions& options = {});

}  // namespace qb::rich
