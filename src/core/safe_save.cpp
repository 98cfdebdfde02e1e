/*
 * Writes a new file in the folder of its destination and moves it over the old one with a single
 * rename, so whoever opens the path finds the old content or all of the new. The constructor opens
 * the file, write() appends to it, and commit() sets the mode, flushes, names and renames, in that
 * order. The first error number is kept in the object and turns later writes into nothing, so a
 * caller may write everything and look only at the answer of commit().
 */
#include "core/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace qb {
namespace {

// Built on first use, so it is there however early a save or setSaveStepHook() runs.
SaveStepHook& stepHook() {
    static SaveStepHook hook;
    return hook;
}

// "/a/b.ini" gives "/a"; a bare "b.ini" has no parent part and gives ".", the current folder.
std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The rename is on disk only once the folder is.
void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A settings file kept elsewhere behind a link stays a link: what it points at is saved.
std::string followLink(std::string path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const auto target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

// Gives the unnamed file a name of its own beside `path`, for the rename to move.
int linkUnnamed(int fd, const std::string& path, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // The /proc entry is itself a link, so without AT_SYMLINK_FOLLOW the call would try to
        // link that entry and not the open file.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        // Only a taken name is worth another number; any other error would meet the next attempt
        // too.
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

}  // namespace

std::string saveFailureReason(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "the folder is read-only";
        default: {
            std::string words = std::strerror(errorNumber);
            if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z')
                words[0] = static_cast<char>(words[0] - 'A' + 'a');
            return words;
        }
    }
}

Result<bool> makePrivateFolders(const std::string& folder) {
    std::filesystem::path made;
    bool madeOne = false;
    // "/a/b/" comes as "/", "a", "b" and an empty part, so `made` grows from "/" to "/a" to
    // "/a/b".
    for (const auto& part : std::filesystem::path(folder)) {
        made /= part;
        if (part.empty()) continue;  // after a trailing "/"
        if (::mkdir(made.c_str(), 0700) == 0) {
            madeOne = true;
            continue;
        }
        const int mkdirError = errno;
        struct stat st {};
        if (mkdirError != EEXIST) return Error(ErrorCode::Io, -1, saveFailureReason(mkdirError));
        // EEXIST is also the answer for a plain file of that name, so the type is checked; stat()
        // follows links, which lets a link to a folder pass.
        if (::stat(made.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return Error(ErrorCode::Io, -1, saveFailureReason(ENOTDIR));
    }
    return madeOne;
}

void setSaveStepHook(SaveStepHook hook) {
    stepHook() = std::move(hook);
}

SafeSave::SafeSave(std::string path) : path_(followLink(std::move(path))) {
    open();
}

SafeSave::~SafeSave() {
    if (fd_ >= 0) ::close(fd_);
    // Covers a named file whose save was given up or whose rename failed; after a successful
    // rename the name is gone.
    if (!committed_ && !namedTemporary_.empty()) ::unlink(namedTemporary_.c_str());
}

void SafeSave::open() {
    // An unnamed file leaves nothing behind when the process dies before the rename.
    fd_ = ::open(folderOf(path_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    // These errors mean that unnamed files are not supported here, so a named one is tried; any
    // other error ends the save.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return fail(errno);
    std::string name = path_ + ".new-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return fail(errno);
    namedTemporary_ = std::move(name);
}

void SafeSave::fail(int errorNumber) {
    // A zero is stored as EIO, since failed() reads zero as no failure.
    if (errorNumber_ == 0) errorNumber_ = errorNumber ? errorNumber : EIO;
}

bool SafeSave::passStep(SaveStep step, std::string_view halfWritten) {
    const int injected = stepHook() ? stepHook()(step) : 0;
    if (injected == 0) return true;
    // With "abcdef", "abc" reaches the file; size_ does not count it.
    if (!halfWritten.empty()) {
        // Only the failure matters here: what reached the file is thrown away with it.
        const ssize_t ignored = ::write(fd_, halfWritten.data(), halfWritten.size() / 2);
        (void)ignored;
    }
    fail(injected);
    return false;
}

void SafeSave::write(std::string_view bytes) {
    if (failed() || !passStep(SaveStep::Write, bytes)) return;
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        // A write that takes nothing without an error has met the end of the disk.
        if (wrote <= 0) return fail(wrote < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(wrote));
        size_ += wrote;
    }
}

std::string SafeSave::failureReason() const {
    return failed() ? saveFailureReason(errorNumber_) : std::string();
}

Result<int64_t> SafeSave::failure() const {
    return Error(ErrorCode::Io, -1, failureReason());
}

Result<int64_t> SafeSave::commit() {
    if (failed() || !passStep(SaveStep::Flush)) return failure();
    // fchmod() is not trimmed by the umask. Flushing before the rename keeps a crash from leaving
    // the final name on content that never reached the disk.
    if (::fchmod(fd_, mode_) != 0 || ::fsync(fd_) != 0) fail(errno);
    if (failed() || !passStep(SaveStep::Replace)) return failure();
    if (namedTemporary_.empty())
        if (const int linkError = linkUnnamed(fd_, path_, namedTemporary_)) {
            // The name last tried may belong to another file, which the destructor would otherwise
            // delete.
            namedTemporary_.clear();
            fail(linkError);
            return failure();
        }
    if (::rename(namedTemporary_.c_str(), path_.c_str()) != 0) {
        fail(errno);
        return failure();
    }
    committed_ = true;
    flushFolder(folderOf(path_));
    return size_;
}

}  // namespace qb
