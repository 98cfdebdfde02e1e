#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace qb {

// Why a file could not be saved, as a person reads it after "could not be saved: ":
// "the disk is full", "permission denied", "the folder is read-only", or the system's
// own words for any other error number.
std::string saveFailureReason(int errorNumber);

// Makes `folder` and the folders above it that are missing, each with mode 0700; folders
// that already exist keep their mode. True when it made one. Answers Error(Io) whose detail is the
// reason (saveFailureReason()) when a folder cannot be made.
Result<bool> makePrivateFolders(const std::string& folder);

// The points of a save a test can fail or stop at, in the order a save passes them.
enum class SaveStep {
    Write,    // each write to the new file
    Flush,    // the flush to disk
    Replace,  // the rename over the old file
};

// For tests: runs before each step of every save in the process. An answer other than 0
// fails the step with that error number; a failed write still writes half of its bytes,
// as a disk that fills up in the middle of a write does. Empty: no hook.
using SaveStepHook = std::function<int(SaveStep)>;
void setSaveStepHook(SaveStepHook hook);

// A new file that takes the place of `path` only once all of it is written and on disk.
// Until commit() succeeds the file has no name a later start reads: `path` stays
// as it was, whatever happens to the process or the disk meanwhile. The new file is
// readable and writable by the user alone unless setMode() says otherwise. A `path` that
// is a link stays one: the file it points at is replaced. The first
// failure is kept: later writes do nothing and commit() answers it.
class SafeSave {
public:
    explicit SafeSave(std::string path);
    // Drops what was written unless it was committed.
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    void write(std::string_view bytes);
    // The mode the file gets when it is committed.
    void setMode(mode_t mode) { mode_ = mode; }
    // Bytes written so far.
    int64_t size() const { return size_; }
    bool failed() const { return errorNumber_ != 0; }
    // Why it failed (saveFailureReason()); empty while it has not.
    std::string failureReason() const;

    // Flushes the file to disk and renames it over `path`. Answers the bytes saved, or
    // Error(Io) whose detail is the reason (saveFailureReason()) of the first failure.
    Result<int64_t> commit();

private:
    void open();
    void fail(int errorNumber);
    // False when the test hook fails `step` (the failure is then kept).
    bool passStep(SaveStep step, std::string_view halfWritten = {});
    Result<int64_t> failure() const;

    std::string path_;
    std::string namedTemporary_;  // only where the file system cannot keep a file unnamed
    int fd_ = -1;
    int64_t size_ = 0;
    int errorNumber_ = 0;
    mode_t mode_ = 0600;
    bool committed_ = false;
};

}  // namespace qb
