/*
 * Wraps a page body in its surrounding markup. framedPageStart leaves html, body and main open and
 * framedPageEnd closes them, so a body written in pieces must stand between the two, and both need
 * the same frame. Only the title and the script address are escaped; styles, contents and body are
 * inserted as they are and must already be well-formed.
 */
#include "convert/page_frame.h"

#include "convert/markup.h"

namespace qb::convert {

std::string framedPage(const PageFrame& frame) {
    return framedPageStart(frame) + frame.body + framedPageEnd(frame);
}

std::string framedPageStart(const PageFrame& frame) {
    std::string page =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"";
    // XML rejects a prefix that was not declared, so a body using epub: attributes needs this
    // flag.
    if (frame.epub) page += " xmlns:epub=\"http://www.idpf.org/2007/ops\"";
    page += ">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + escaped(frame.title) +
            "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n";
    if (!frame.pageStyles.empty()) page += "<style>\n" + frame.pageStyles + "</style>\n";
    page += "</head>\n<body>\n";
    // Without contents the links to the index, bookmarks and search go too.
    if (!frame.contents.empty())
        page +=
            "<nav class=\"contents\">\n<p><a href=\"index.html\">Contents</a> · <a "
            "href=\"bookmarks.html\">Bookmarks</a> · <a href=\"search.html\">Search</a></p>\n" +
            frame.contents + "</nav>\n";
    return page + "<main>\n";
}

std::string framedPageEnd(const PageFrame& frame) {
    std::string end = "</main>\n";
    // The end tag is written out because HTML does not accept a self-closed script element.
    if (!frame.script.empty()) end += "<script src=\"" + escaped(frame.script) + "\"></script>\n";
    return end + "</body>\n</html>\n";
}

// Widths in the contents column count its own 90% font: 18em plus 2em of padding is 18em of page
// text, leaving 3em before the 21em margin of main.
std::string siteStyleSheet(const std::string& contentsText, const std::string& contentsBackground) {
    return "body{color:#000000;background:#ffffff;margin:0;font-family:Verdana,sans-serif}\n"
           "nav.contents{float:left;width:18em;padding:0 1em;font-size:90%;color:" +
           contentsText + ";background:" + contentsBackground +
           "}\n"
           "nav.contents a{color:inherit}\n"
           "nav.contents ul{list-style:none;padding-left:1em;margin:0}\n"
           "nav.contents a.current{font-weight:bold}\n"
           "main{margin-left:21em;padding:0 1em 2em 1em;max-width:50em}\n"
           "table{border-collapse:collapse}\n"
           "td,th{border:1px solid #808080;padding:2px 4px;vertical-align:top}\n"
           "img{max-width:100%;height:auto}\n"
           "span.tab{white-space:pre}\n"
           "section.notes{border-top:1px solid #808080;margin-top:2em;font-size:90%}\n"
           "div.text-box{border:1px solid #808080;padding:2px 4px;margin:4px 0}\n"
           "span.control{border:1px dotted #808080;padding:0 2px;font-size:90%}\n"
           "@media (max-width:40em){nav.contents{float:none;width:auto}main{margin-left:0}}\n"
           "@media print{nav.contents{display:none}main{margin:0;max-width:none}"
           "body{color:#000;background:#fff}a{color:inherit;text-decoration:none}}\n";
}

}  // namespace qb::convert
