/*
 * Sorts the faults met while reading a note into one failure and a list of lesser problems, and
 * joins them again on request.
 */
#include "notes/note_read.h"

#include <utility>

namespace qb::notes {

Diagnostics ReadProblems::all() const {
    Diagnostics every;
    if (failure) every.push_back(*failure);
    every.insert(every.end(), problems.begin(), problems.end());
    return every;
}

ReadProblems judgeProblems(Diagnostics found, bool nothingRead, int32_t noteId) {
    for (Diagnostic& d : found) d.noteId = noteId;
    ReadProblems judged;
    if (nothingRead && !found.empty()) {
        judged.failure = std::move(found.front());
        // Removed from the list once it is the failure, or all() would return it twice.
        found.erase(found.begin());
    }
    judged.problems = std::move(found);
    return judged;
}

ReadProblems contentMissing(const Error& error, int32_t noteId) {
    ReadProblems missing;
    missing.failure = Diagnostic{error.code(), error.detail(), error.offset(), noteId};
    return missing;
}

}  // namespace qb::notes
