#include "convert/css_classes.h"

#include <cstdio>
#include <optional>

#include "core/system_colors.h"

// Colour values and their names come with the style sheet they belong to.
#include "richtext/style_sheet.h"

namespace qb::convert {

std::string CssClasses::classFor(const std::string& declarations) {
    if (declarations.empty()) return {};
    auto [it, added] =
        byDeclarations_.emplace(declarations, "c" + std::to_string(byDeclarations_.size()));
    if (added) sheet_ += "." + it->second + "{" + declarations + "}\n";
    return it->second;
}

std::string CssClasses::styleSheet() const {
    return sheet_;
}

std::string cssColor(int32_t color) {
    if (!rich::isColorSet(color)) return {};
    const std::optional<RgbBytes> c = resolveColorValue(static_cast<uint32_t>(color));
    if (!c) return {};
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c->red, c->green, c->blue);
    return buffer;
}

std::string cssFontFamily(std::string_view fontName) {
    std::string family;
    for (char c : fontName)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == ' ' || c == '-' || c == '_')
            family += c;
    while (!family.empty() && family.back() == ' ') family.pop_back();
    while (!family.empty() && family.front() == ' ') family.erase(0, 1);
    // A name that starts with a digit or a hyphen is not a CSS identifier.
    if (!family.empty() &&
        (family.front() == '-' || (family.front() >= '0' && family.front() <= '9')))
        family.clear();
    return family;
}

}  // namespace qb::convert
