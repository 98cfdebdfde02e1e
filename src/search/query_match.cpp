#include "search/query_match.h"

#include "core/code_page.h"
#include "search/ansi_case.h"

namespace qb::search {

void upperForMatching(std::u16string_view text, std::u16string& out) {
    AnsiCase::forCodePage(systemAnsiCodePage()).upperTextInto(text, out);
}

}  // namespace qb::search
