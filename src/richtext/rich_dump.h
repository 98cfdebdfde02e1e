#pragma once

#include <string>

#include "richtext/document.h"
#include "richtext/style_sheet.h"

// Stable text forms of the model for debugging, `qbtool` and golden tests. Texts are
// shown as UTF-8 (8-bit texts decoded with their style's code page).
namespace qb::rich {

std::string dumpStyles(const StyleSheet& styles);
std::string dumpDocument(const Document& document, const StyleSheet& styles);

}  // namespace qb::rich
