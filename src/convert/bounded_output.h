#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "convert/site_output.h"

// The converter's view of where the book goes: what is written is counted against a limit,
// and once the output has failed every later write fails again the same way, so that a
// conversion never goes on after a file it could not write (not even when the failure was
// caught as a note that cannot be read).
namespace qb::convert {

class BoundedOutput : public SiteOutput {
public:
    // Writes to `inner` no more than `limit` bytes in all; `limitNote` ends the error that
    // says so (how the limit came about, how to raise it).
    BoundedOutput(SiteOutput& inner, uint64_t limit, std::string limitNote);

    // Both throw Error (LimitExceeded) rather than pass the limit, and what `inner` throws;
    // after a failure, they throw it again.
    void write(const std::string& path, std::string_view bytes) override;
    std::unique_ptr<FileStream> create(const std::string& path) override;

private:
    friend class BoundedStream;
    SiteOutput& inner_;
    uint64_t limit_;
    std::string limitNote_;
    uint64_t written_ = 0;
    std::exception_ptr failure_;

    // Runs `step` of writing; a failure is kept before it goes on up.
    template <typename Step>
    void guarded(Step step);
    void rethrowFailure() const;
    void count(size_t bytes);
};

}  // namespace qb::convert
