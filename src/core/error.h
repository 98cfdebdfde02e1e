#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qb {

// What went wrong, coarse enough for a caller to decide what to tell a person.
enum class ErrorCode {
    NotABook,             // the bytes are not a book
    NotAPicture,          // the bytes are not the picture format asked for
    NotAComponentStream,  // the bytes are neither a binary nor a text component stream
    Truncated,            // an element runs past the end of the data
    Inconsistent,         // values that contradict each other or the format
    Unsupported,          // a valid variant this reader does not handle
    NeedsPassword,        // the book has a password and none was given
    WrongPassword,        // the given password does not match
    LimitExceeded,        // a hard limit (depth, size) protects us from hostile input
    Io,                   // the file could not be opened or read
};

const char* errorCodeName(ErrorCode code);

// A detail and the byte it concerns as one sentence for a person: "The bookmark count is
// cut short at byte 12." The byte is named only when there is one (offset >= 0).
std::string describeAt(const std::string& detail, int64_t offset);

// The one error type of every format core. Thrown inside a core; entry points hand it
// to callers as a Result. `offset` is the byte offset in the data where the fault
// was seen, or -1 when no offset applies; what() is the detail and the byte as a sentence.
class Error : public std::runtime_error {
public:
    Error(ErrorCode code, int64_t offset, std::string detail);

    ErrorCode code() const { return code_; }
    int64_t offset() const { return offset_; }
    const std::string& detail() const { return detail_; }

private:
    ErrorCode code_;
    int64_t offset_;
    std::string detail_;
};

}  // namespace qb
