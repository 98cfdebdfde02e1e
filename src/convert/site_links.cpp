/*
 * Decides what a link target becomes in the site: a page of its own, an outside address, or
 * nothing. A target with one of the two internal prefixes is split into note and anchor, looked up
 * in the plan and turned into a file name. Other targets are tested in a fixed order, from local
 * paths through known schemes to guesses from their form.
 */
#include "convert/site_links.h"

#include <array>
#include <charconv>

#include "convert/markup.h"
#include "core/ascii.h"
#include "core/code_page.h"

namespace qb::convert {
namespace {

constexpr std::string_view kById = "QUILLBOX://ID.";
constexpr std::string_view kByName = "QUILLBOX://GO.";

// Schemes kept as they stand: those the reader hands to a browser or mail program.
constexpr std::array<std::string_view, 9> kKeptSchemes{
    "HTTP://", "HTTPS://", "FTP://", "GOPHER://", "MAILTO:", "NEWS:", "TELNET:", "WAIS:", "IRC:"};

// The casts keep bytes of 0x80 and above, as in UTF-8 text, from counting as negative and being
// trimmed as blanks.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The target with every occurrence of `prefix` removed, letter case ignored, as the
// reader's link handling does.
std::string withoutPrefix(std::string_view target, std::string_view prefix) {
    // Matching is done in the upper-case copy and cutting in the original. This needs both to have
    // the same length and `prefix` to be in upper case.
    const std::string upper = asciiUpper(target);
    std::string out;
    size_t from = 0;
    for (size_t at = upper.find(prefix); at != std::string::npos; at = upper.find(prefix, from)) {
        out.append(target.substr(from, at - from));
        from = at + prefix.size();
    }
    out.append(target.substr(from));
    return out;
}

std::optional<std::string> pageHref(const SitePlan& plan, const NoteNode* node,
                                    std::string_view anchor) {
    // A note that was not found and a note without a page both end as no link.
    const std::optional<std::string_view> file = node ? plan.fileOf(*node) : std::nullopt;
    if (!file) return std::nullopt;
    std::string href(*file);
    return anchor.empty() ? href : href + "#" + anchorId(anchor);
}

std::optional<std::string> internalHref(const SitePlan& plan, std::string_view target,
                                        std::string_view prefix) {
    const std::string rest = withoutPrefix(target, prefix);
    const size_t hash = rest.find('#');
    const std::string_view note = std::string_view(rest).substr(0, hash);
    const std::string_view anchor =
        hash == std::string::npos ? std::string_view() : std::string_view(rest).substr(hash + 1);
    if (prefix == kByName)
        return pageHref(plan, plan.findNoteByName(asciiLower(utf8ToUtf16(note))), anchor);
    int32_t id = -1;
    auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), id);
    // from_chars stops at the first character that is not a digit, so the end is checked to reject
    // "12x". Empty and overflowing numbers report an error, and "-3" parses but is refused as
    // negative.
    if (error != std::errc() || end != note.data() + note.size() || id < 0) return std::nullopt;
    return pageHref(plan, plan.findRichTextNote(id), anchor);
}

bool looksLikeEmailAddress(std::string_view s) {
    const size_t at = s.find('@');
    const size_t dot = s.rfind('.');
    return at != std::string_view::npos && at > 0 && dot != std::string_view::npos && dot > at;
}

}  // namespace

std::optional<std::string> siteHref(const SitePlan& plan, std::string_view rawTarget) {
    const std::string_view target = trimmed(rawTarget);
    const std::string upper = asciiUpper(target);
    if (upper.starts_with(kById)) return internalHref(plan, target, kById);
    if (upper.starts_with(kByName)) return internalHref(plan, target, kByName);
    // Paths name files on the author's machine, which a site cannot reach.
    if (target.find(":\\") != std::string_view::npos ||
        target.find("|\\") != std::string_view::npos || upper.starts_with("FILE:"))
        return std::nullopt;
    for (std::string_view scheme : kKeptSchemes)
        if (upper.starts_with(scheme)) return percentEncoded(target);
    if (upper.starts_with("WWW.") || upper.starts_with("FTP."))
        return percentEncoded("http://" + std::string(target));
    if (looksLikeEmailAddress(target)) return percentEncoded("mailto:" + std::string(target));
    return std::nullopt;
}

}  // namespace qb::convert
