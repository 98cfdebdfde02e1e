#pragma once

#include <string>
#include <string_view>

namespace qb::search {

// Upper-cases text as the scan search and the page marks compare it: through the
// system ANSI code page, so that case never matters. Into a buffer the caller reuses.
void upperForMatching(std::u16string_view text, std::u16string& out);

}  // namespace qb::search
