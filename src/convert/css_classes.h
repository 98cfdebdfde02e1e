#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The style classes of one page: each distinct set of CSS declarations gets one class,
// so that pages carry a short style block instead of styles on every element.
namespace qb::convert {

class CssClasses {
public:
    // The class for `declarations` ("font-weight:bold;color:#ff0000"), made on first use.
    // Empty declarations give an empty name. The declarations must come from our own
    // code, never from book text.
    std::string classFor(const std::string& declarations);

    // ".c0{...}" lines for every class used, in order of first use.
    std::string styleSheet() const;

private:
    std::map<std::string, std::string> byDeclarations_;
    std::string sheet_;
};

// "#rrggbb" of a Windows colour value, a system colour in its classic colour; empty when
// the colour is none or default, or a system colour Windows does not define.
std::string cssColor(int32_t color);

// A font family name cut down to the characters a CSS name may carry unquoted.
std::string cssFontFamily(std::string_view fontName);

}  // namespace qb::convert
