#pragma once

#include <string>

// The frame every page of the site shares: a document that is HTML and well-formed XHTML
// at once, so that the same pages serve the site and the EPUB.
namespace qb::convert {

struct PageFrame {
    std::string title;       // UTF-8, escaped here
    std::string pageStyles;  // CSS of the page's own classes, made by CssClasses
    std::string contents;    // the contents tree (markup), or empty
    std::string body;        // markup
    std::string script;      // a script file to load at the end, or empty
    bool epub = false;       // declares the EPUB vocabulary
};

std::string framedPage(const PageFrame& frame);
// The same page in two parts, before and after its body, for a body written in pieces.
std::string framedPageStart(const PageFrame& frame);
std::string framedPageEnd(const PageFrame& frame);

// The style sheet all pages link to: the contents in the colours of the book's navigator,
// and a print style that leaves the contents out. Colours are "#rrggbb".
std::string siteStyleSheet(const std::string& contentsText, const std::string& contentsBackground);

}  // namespace qb::convert
