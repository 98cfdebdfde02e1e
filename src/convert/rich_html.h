#pragma once

#include <functional>
#include <optional>
#include <string>

#include "convert/css_classes.h"
#include "richtext/document.h"
#include "richtext/style_sheet.h"

// A rich-text document as semantic HTML that is also well-formed XHTML: paragraphs,
// headings, lists, tables with merged cells, links, pictures, checkpoints as ids and
// footnotes and endnotes after the text. Controls keep what the reader shows of them:
// an annotation's note follows the text as a note does, a text box's document stands as
// a block where the box was, drawings and doodles become pictures, and the rest say what
// they are. Fonts, colours and alignment become classes
// of the page's CssClasses; every text of the document is escaped.
namespace qb::convert {

struct RichHtmlLinks {
    // The href (not yet escaped) for a link target; nothing shows the link as plain text.
    std::function<std::optional<std::string>(const std::string& target)> href;
    // The src of a picture's file, written by the callee; nothing leaves the picture out.
    std::function<std::optional<std::string>(const rich::Picture& picture)> pictureSrc;
    // The src of the picture of a drawing or doodle control, written by the callee;
    // nothing leaves the control out.
    std::function<std::optional<std::string>(const rich::Control& control)> controlSrc;
};

// The body of the page for `document`, shown with `styles`.
std::string richHtml(const rich::Document& document, const rich::StyleSheet& styles,
                     const RichHtmlLinks& links, CssClasses& classes);

}  // namespace qb::convert
