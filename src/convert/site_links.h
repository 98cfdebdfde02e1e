#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/site_plan.h"

// Link targets of rich text as addresses in the site: links to notes become relative
// links to their pages (with the checkpoint's id), addresses of the outside world stay,
// and what cannot be followed in a site gives nothing, so that it shows as plain text.
namespace qb::convert {

// The href for `target` (UTF-8), percent-encoded but not yet escaped for an attribute.
// Internal links ("quillbox://id.", "quillbox://go.", any letter case, with an optional
// "#anchor") lead to the page of their note when the plan has one. Web, mail and news
// addresses are kept ("www." and bare e-mail addresses get their scheme); file paths and
// targets the reader would not launch give nothing.
std::optional<std::string> siteHref(const SitePlan& plan, std::string_view target);

}  // namespace qb::convert
