#pragma once

#include <QString>

namespace qb {

// The plain text a copy puts on the clipboard: the page's text without the characters
// the layout needs but a reader never typed (zero-width marks that keep empty
// paragraphs and anchors in place, and the object character that stands for a
// picture or control).
QString clipboardPlainText(const QString& selectedText);

}  // namespace qb
