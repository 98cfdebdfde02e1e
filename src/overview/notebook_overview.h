#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <functional>
#include <optional>

#include "book/book.h"
#include "notes/qt/notebook_note.h"

namespace qb {

class TMindscape;

// What filling an overview takes from the main window.
struct OverviewFillContext {
    QFont navigatorFont;  // the navigator tree's font: name and size for cells without their own
    QColor windowColor;   // the colour scheme's window colour, for notebooks without a colour
};

// Fills `overview` with the cells of the notebook's direct children (all kinds but
// nkOther), with the notebook's background colour, picture and arrangement, then updates
// the view. Thumbnails that do not decode are skipped silently. Answers the number of
// cells shown.
int fillOverview(TMindscape& overview, const notes::NotebookNote& notebook,
                 const OverviewFillContext& context);

// The context of an overview drawn away from the window (qbtool, the converter): the
// book's navigator font and `overview`'s own base colour.
OverviewFillContext bookOverviewContext(const Book& book, const TMindscape& overview);

// The main window's handler for the overview's mouse-up and double click: selects the
// note of the focused cell, when there is one.
void SelectNoteFromOverview(const TMindscape& overview,
                            const std::function<void(int32_t noteId)>& SelectNoteById);

// Runs SelectNoteFromOverview on the overview's mouse-up and double click.
void connectSelectNoteFromOverview(TMindscape& overview,
                                   std::function<void(int32_t noteId)> SelectNoteById);

}  // namespace qb
