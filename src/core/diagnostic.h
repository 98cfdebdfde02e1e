#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"

namespace qb {

// Something a reader tolerated instead of failing: damage it stepped over, a fallback it
// took, data it left out. Readers append these to the model they build; the reader
// document collects them per book and per page, the window lists them and qbtool prints
// them. `offset` is the byte offset in the data being read (-1: none applies); `noteId`
// names the note the data belongs to (kNoNote: the book itself, or not known yet).
struct Diagnostic {
    static constexpr int32_t kNoNote = -1;

    ErrorCode code = ErrorCode::Inconsistent;
    std::string message;  // a sentence for a person, without the offset
    int64_t offset = -1;
    int32_t noteId = kNoNote;

    // The message and the byte as one sentence.
    std::string describe() const { return describeAt(message, offset); }
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace qb
