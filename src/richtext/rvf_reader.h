#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "richtext/document.h"
#include "richtext/style_sheet.h"

// Reads RichView Format (RVF), text and binary forms, into the document model.
//
// Strictness: tolerant, like the component. A record that cannot be read ends the
// document; what was read before it stays, and the fault lands in `diagnostics`.
// Quirks that the component accepts (an unexpected line end before binary data, a
// bullet's missing extra line, odd hex in Unicode text) are repaired and recorded.
namespace qb::rich {

struct RvfReadOptions {
    // Resolves style names and a paragraph's default text style when the file brings
    // no collections of its own.
    const StyleSheet* sheet = nullptr;
};

struct RvfContent {
    Document document;
    // The collections stored in the file, when it stores them.
    std::optional<std::vector<TextStyle>> textStyles;
    std::optional<std::vector<ParaStyle>> paraStyles;
    std::optional<std::vector<ListStyle>> listStyles;
    Diagnostics diagnostics;
};

RvfContent readRvf(std::span<const uint8_t> bytes, const RvfReadOptions& options = {});

}  // namespace qb::rich
