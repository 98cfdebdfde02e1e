#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <functional>
#include <optional>

#include "book/note_tree.h"
#include "core/diagnostic.h"
#include "core/error.h"
#include "core/result.h"

namespace qb {

class TMindscape;

// What filling an overview takes from the main window.
struct OverviewFillContext {
    QFont navigatorFont;  // the navigator tree's font: name and size for cells without their own
    QColor windowColor;   // the colour scheme's window colour, for notebooks without a colour
};

// Fills `overview` with the cells of `notebook`'s direct children (all kinds but nkOther),
// with the notebook's background colour, picture and arrangement, then updates the view.
// A background picture that does not decode leaves the overview without one and is
// added to `problems` (for the notebook's note); the cells are shown all the same.
// Thumbnails that do not decode are skipped silently. Answers the number of cells shown.
int fillOverview(TMindscape& overview, const NoteNode& notebook, const OverviewFillContext& context,
                 Diagnostics& problems);

// The main window's handler for the overview's mouse-up and double click: selects the
// note of the focused cell, when there is one.
void SelectNoteFromOverview(const TMindscape& overview,
                            const std::function<void(int32_t noteId)>& SelectNoteById);

// Runs SelectNoteFromOverview on the overview's mouse-up and double click.
void connectSelectNoteFromOverview(TMindscape& overview,
                                   std::function<void(int32_t noteId)> SelectNoteById);

}  // namespace qb
