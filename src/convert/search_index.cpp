#include "convert/search_index.h"

#include "convert/markup.h"
#include "core/ascii.h"
#include "core/code_page.h"

namespace qb::convert {
namespace {

bool isWordCharacter(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    // Punctuation, symbols and spaces of Latin-1 and the general punctuation block.
    return !(c < 0xC0 || (c >= 0x2000 && c <= 0x2BFF) || c == 0xD7 || c == 0xF7 ||
             (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) || c >= 0xFFF0);
}

}  // namespace

void SearchIndex::addPage(const std::string& file, const std::u16string& title,
                          std::u16string_view text) {
    const auto page = static_cast<uint32_t>(pages_.size());
    pages_.emplace_back(file, utf16ToUtf8(title));
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && isWordCharacter(text[i])) continue;
        if (i - start > 1) {
            auto& list = words_[utf16ToUtf8(asciiLower(text.substr(start, i - start)))];
            if (list.empty() || list.back() != page) list.push_back(page);
        }
        start = i + 1;
    }
}

std::string SearchIndex::script() const {
    std::string out = "var qbSearchIndex = {\"pages\":[";
    for (size_t i = 0; i < pages_.size(); ++i)
        out += (i ? "," : "") + std::string("[") + jsonString(pages_[i].first) + "," +
               jsonString(pages_[i].second) + "]";
    out += "],\n\"words\":{";
    bool first = true;
    for (const auto& [word, pages] : words_) {
        out += (first ? "" : ",\n") + jsonString(word) + ":[";
        first = false;
        for (size_t i = 0; i < pages.size(); ++i) out += (i ? "," : "") + std::to_string(pages[i]);
        out += "]";
    }
    return out + "}};\n";
}

std::string searchPageBody() {
    return "<h1>Search</h1>\n"
           "<form id=\"search\" action=\"search.html\" method=\"get\">\n"
           "<p><input type=\"search\" name=\"q\" id=\"q\"/> <button "
           "type=\"submit\">Search</button></p>\n"
           "</form>\n<noscript><p>Searching needs script; every page can be read without "
           "it.</p></noscript>\n"
           "<ol id=\"hits\"></ol>\n<script src=\"search-index.js\"></script>\n";
}

std::string searchScript() {
    // Pages that hold every word typed; words are found as typed prefixes.
    return R"JS((function () {
  var query = new URLSearchParams(location.search).get("q") || "";
  document.getElementById("q").value = query;
  var words = query.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(function (w) { return w.length > 1; });
  if (!words.length) return;
  var index = qbSearchIndex, keys = Object.keys(index.words), hits = null;
  words.forEach(function (word) {
    var pages = {};
    keys.forEach(function (k) { if (k.startsWith(word)) index.words[k].forEach(function (p) { pages[p] = true; }); });
    hits = hits === null ? pages : Object.keys(hits).reduce(function (both, p) { if (pages[p]) both[p] = true; return both; }, {});
  });
  var list = document.getElementById("hits");
  Object.keys(hits).forEach(function (p) {
    var page = index.pages[p], item = document.createElement("li"), link = document.createElement("a");
    link.href = page[0];
    link.textContent = page[1];
    item.appendChild(link);
    list.appendChild(item);
  });
  if (!list.children.length) list.outerHTML = "<p>No page holds these words.</p>";
})();
)JS";
}

}  // namespace qb::convert
