/*
 * Turns error codes and details into the sentences people read. The Error constructor passes its
 * detail, or the code's name when that is empty, through describeAt to form what().
 */
#include "core/error.h"

namespace qb {

const char* errorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::NotABook:
            return "not a book";
        case ErrorCode::NotAPicture:
            return "not a picture";
        case ErrorCode::NotAComponentStream:
            return "not a component stream";
        case ErrorCode::Truncated:
            return "truncated";
        case ErrorCode::Inconsistent:
            return "inconsistent";
        case ErrorCode::Unsupported:
            return "unsupported";
        case ErrorCode::NeedsPassword:
            return "needs a password";
        case ErrorCode::WrongPassword:
            return "wrong password";
        case ErrorCode::LimitExceeded:
            return "limit exceeded";
        case ErrorCode::Io:
            return "input/output error";
    }
    // Reached only by a value outside the enumerators.
    return "unknown error";
}

std::string describeAt(const std::string& detail, int64_t offset) {
    std::string text = detail;
    while (!text.empty() && text.back() == '.') text.pop_back();
    // Capitalises ASCII letters only: "bad count." at 12 becomes "Bad count at byte 12."
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (offset >= 0) text += " at byte " + std::to_string(offset);
    return text + ".";
}

// The base is initialised before the members, so `detail` is read before it is moved. An empty
// detail stays empty in detail().
Error::Error(ErrorCode code, int64_t offset, std::string detail)
    : std::runtime_error(describeAt(detail.empty() ? errorCodeName(code) : detail, offset)),
      code_(code),
      offset_(offset),
      detail_(std::move(detail)) {}

}  // namespace qb
