#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The offline search of the site: every word of every page, lower-cased, with the pages
// that hold it, written as a script that sets one JSON value (a page opened from the file
// system may load a script, but not read a JSON file).
namespace qb::convert {

class SearchIndex {
public:
    // Adds the words of one page's text. Words are runs of letters and digits (any
    // alphabet), ASCII letters lower-cased; runs of one character are left out.
    void addPage(const std::string& file, const std::u16string& title, std::u16string_view text);

    // "var qbSearchIndex = {"pages":[[file,title],...],"words":{"word":[page,...]}};"
    std::string script() const;

private:
    std::vector<std::pair<std::string, std::string>> pages_;
    std::map<std::string, std::vector<uint32_t>> words_;
};

// The search page: a form that works with script, and says so without it.
std::string searchPageBody();
// The few lines of script that look words up in the index and list the pages.
std::string searchScript();

}  // namespace qb::convert
