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
    return "unknown error";
}

static std::string describe(ErrorCode code, int64_t offset, const std::string& detail) {
    std::string text = detail.empty() ? errorCodeName(code) : detail;
    if (offset >= 0) text += " (at offset " + std::to_string(offset) + ")";
    return text;
}

Error::Error(ErrorCode code, int64_t offset, std::string detail)
    : std::runtime_error(describe(code, offset, detail)),
      code_(code),
      offset_(offset),
      detail_(std::move(detail)) {}

}  // namespace qb
