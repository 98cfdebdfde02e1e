/*
 * Reads a finished site back from disk and checks that its pages are well formed and that their
 * links lead somewhere. All pages are loaded into a map before the first link is checked, because
 * a link may lead to a page that comes later. Map keys and link targets are both taken from the
 * site's root, whichever folder the page is in.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "convert/xml_check.h"

// Checks of a converted site on disk.
namespace qb::test {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every href and src of every page leads to a written file and, after '#', to an id on it.
inline void expectLinksResolve(const fs::path& site) {
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(site))
        if (entry.path().extension() == ".html" || entry.path().extension() == ".xhtml")
            pages[fs::relative(entry.path(), site).string()] = readFile(entry.path());
    const std::regex reference("(href|src)=\"([^\"]*)\"");
    for (const auto& [name, text] : pages) {
        SCOPED_TRACE(name);
        // The check starts at the html element, leaving out what stands before it; a page without
        // one makes substr throw.
        EXPECT_EQ(xmlFault(text.substr(text.find("<html"))), "");
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            std::string target = (*it)[2];
            if (target.starts_with("http") || target.starts_with("mailto:")) continue;
            const size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const auto page = pages.find(file);
            // A link with only a fragment looks in its own page. A file that is no page gives an
            // empty text, so a fragment on it fails.
            const std::string& holder = file.empty()          ? text
                                        : page != pages.end() ? page->second
                                                              : "";
            EXPECT_TRUE(fs::exists(site / file)) << target;
            if (hash != std::string::npos) {
                EXPECT_NE(holder.find("id=\"" + target.substr(hash + 1) + "\""), std::string::npos)
                    << target;
            }
        }
    }
}

}  // namespace qb::test
