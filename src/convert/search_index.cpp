/*
 * Splits each page's text into words and streams them out as one script that sets a variable, and
 * supplies the search form and the script that reads that variable. The constructor opens the
 * value, each addPage() adds an entry, and finish() must come last to close it. The page's element
 * ids and the order of fields in an entry are shared with the script, so they have to change
 * together.
 */
#include "convert/search_index.h"

#include <algorithm>
#include <vector>

#include "convert/markup.h"
#include "core/ascii.h"
#include "core/code_page.h"

namespace qb::convert {
namespace {

bool isWordCharacter(char16_t c) {
    // Surrogate halves fall in none of the excluded ranges and pass, so a character outside the
    // basic plane is not split.
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    // Punctuation, symbols and spaces of Latin-1 and the general punctuation block.
    return !(c < 0xC0 || (c >= 0x2000 && c <= 0x2BFF) || c == 0xD7 || c == 0xF7 ||
             (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) || c >= 0xFFF0);
}

}  // namespace

SearchIndex::SearchIndex(std::unique_ptr<FileStream> out) : out_(std::move(out)) {
    out_->append("var qbSearchIndex = {\"pages\":[");
}

void SearchIndex::addPage(std::string_view file, const std::u16string& title,
                          std::u16string_view text) {
    std::vector<std::string> words;
    size_t start = 0;
    // Runs one step past the end, so that the end of the text closes the last word as a separator
    // would.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && isWordCharacter(text[i])) continue;
        // In "a cat" the first run has length 1 and is dropped; the second runs from 2 to 5 and
        // gives "cat". Neighbouring separators give length 0.
        if (i - start > 1) words.push_back(utf16ToUtf8(asciiLower(text.substr(start, i - start))));
        start = i + 1;
    }
    // std::unique removes only neighbours that are equal, so the words must be sorted first.
    std::ranges::sort(words);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    // The comma goes before each entry but the first, so none is left over before the closing
    // bracket.
    std::string entry =
        (empty_ ? "\n[" : ",\n[") + jsonString(file) + "," + jsonString(utf16ToUtf8(title)) + ",[";
    for (size_t i = 0; i < words.size(); ++i) entry += (i ? "," : "") + jsonString(words[i]);
    out_->append(entry + "]]");
    empty_ = false;
}

void SearchIndex::finish() {
    out_->append("\n]};\n");
    out_->close();
}

std::string searchPageBody() {
    // The script finds "q" and "hits" by these ids, and the form's GET reloads the page with the
    // query in "?q=", where the script reads it.
    return "<h1>Search</h1>\n"
           "<form id=\"search\" action=\"search.html\" method=\"get\">\n"
           "<p><input type=\"search\" name=\"q\" id=\"q\"/> <button "
           "type=\"submit\">Search</button></p>\n"
           "</form>\n<noscript><p>Searching needs script; every page can be read without "
           "it.</p></noscript>\n"
           "<ol id=\"hits\"></ol>\n<script src=\"search-index.js\"></script>\n";
}

std::string searchScript() {
    // Pages that hold every word typed; words are found as typed prefixes. The index
    // lower-cases ASCII only, so its words are lower-cased here as the query is: "Äpfel"
    // is found by typing "äpfel".
    return R"JS((function () {
  var query = new URLSearchParams(location.search).get("q") || "";
  document.getElementById("q").value = query;
  var words = query.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(function (w) { return w.length > 1; });
  if (!words.length) return;
  var list = document.getElementById("hits");
  qbSearchIndex.pages.forEach(function (page) {
    var holdsAll = words.every(function (word) {
      return page[2].some(function (k) { return k.toLowerCase().startsWith(word); });
    });
    if (!holdsAll) return;
    var item = document.createElement("li"), link = document.createElement("a");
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
