#pragma once

#include <QTextCharFormat>
#include <functional>

#include "controls/reading_theme.h"

class QTextDocument;

namespace qb {

// Recolours a page built from a note for the reading colours, in place and at once
// (the note is not read again and text positions are unchanged; a page being shown is
// laid out again lazily, as far as it shows): backgrounds of the page, frames, tables,
// cells, paragraphs and runs, table and cell borders, and text colours, dark or as the
// book stores them. The book's own colour of every format is kept beside it, so
// switching back and forth neither drifts nor loses it. In the dark, each text colour is
// made readable on the background it is drawn on, and pictures are shown dimmed when
// asked (the picture itself is kept). Costs one mapping per distinct format, and edits
// only the runs, paragraphs and frames whose format changes.
void applyPageColors(QTextDocument& page, ReadingColors colors);

// One run's format shown in these colours, as applyPageColors shows it (pictures aside),
// drawn on `around`, the book's colour of the paragraph, cell or page under the run.
void showRunColors(QTextCharFormat& format, const QColor& around, ReadingColors colors);

// The style hook that builds a page already in these colours (none in the light): each
// style is mapped once as the page is built, and applyPageColors then finds nothing to
// change but the runs on a paragraph or cell of their own colour.
using StyleColors = std::function<void(QTextCharFormat& format, const QColor& page)>;
StyleColors styleColors(ReadingColors colors);

// The page's background where the document brings none, for these colours.
QColor pageBaseColor(ReadingColors colors);

}  // namespace qb
