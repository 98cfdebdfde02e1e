#pragma once

#include <cstdint>
#include <optional>

#include "core/diagnostic.h"
#include "core/error.h"

namespace qb::notes {

// What reading one note met, each fault naming the note.
struct ReadProblems {
    // Why nothing of the note could be read, when nothing could. Printing and converting
    // leave such a note out with this reason; the window and `qbtool render` show the
    // model all the same (what the kind shows when empty) and report it.
    std::optional<Diagnostic> failure;
    // The other faults the reading stepped over.
    Diagnostics problems;

    // Every fault in the order met, the failure first.
    Diagnostics all() const;
};

// A note read by its kind's reader: its model and what the reading met.
template <typename Model>
struct NoteRead : ReadProblems {
    Model model;
};

// The rule every kind's reader follows: when nothing of note `noteId` was read
// (`nothingRead`), the first fault `found` is why; otherwise all are problems.
ReadProblems judgeProblems(Diagnostics found, bool nothingRead, int32_t noteId);
// The note's content could not be had at all.
ReadProblems contentMissing(const Error& error, int32_t noteId);

}  // namespace qb::notes
