#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "convert/site_output.h"

// The offline search of the site: every page with the words it holds, lower-cased, written
// as a script that sets one JSON value (a page opened from the file system may load a
// script, but not read a JSON file).
namespace qb::convert {

class SearchIndex {
public:
    // Writes the index into `out` as pages are added, so that it is never held whole:
    // "var qbSearchIndex = {"pages":[\n[file,title,[word,...]],\n...\n]};"
    explicit SearchIndex(std::unique_ptr<FileStream> out);

    // Adds the words of one page's text, each once, in sorted order. Words are runs of letters
    // and digits (any alphabet), ASCII letters lower-cased; runs of one character are left
    // out. Throws Error when the index cannot be written.
    void addPage(std::string_view file, const std::u16string& title, std::u16string_view text);

    // Ends the script and closes its file.
    void finish();

private:
    std::unique_ptr<FileStream> out_;
    bool empty_ = true;
};

// The search page: a form that works with script, and says so without it.
std::string searchPageBody();
// The few lines of script that look words up in the index and list the pages.
std::string searchScript();

}  // namespace qb::convert
