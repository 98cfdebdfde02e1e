#include "core/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/error.h"

namespace qb {

namespace {

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
            static_cast<int64_t>(status.st_size),
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                static_cast<int64_t>(status.st_mtim.tv_nsec)};
}

Error cannotRead(const std::string& path, int64_t offset) {
    return Error(ErrorCode::Io, offset,
                 "The book " + path + " cannot be read any more: " + std::strerror(errno));
}

}  // namespace

OpenFile::OpenFile(const std::string& path) : path_(path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw Error(ErrorCode::Io, -1, "cannot open " + path);
    struct stat status {};
    if (fstat(fd_, &status) != 0) {
        close(fd_);
        throw Error(ErrorCode::Io, -1, "cannot tell the size of " + path);
    }
    identity_ = identityOf(status);
}

OpenFile::~OpenFile() {
    close(fd_);
}

void OpenFile::readAt(int64_t pos, uint8_t* dst, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got =
            pread(fd_, dst + done, n - done, static_cast<off_t>(pos) + static_cast<off_t>(done));
        if (got > 0) {
            done += static_cast<size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // The file ends before the bytes it had when it was opened: it was cut meanwhile.
        if (got == 0) throw Error(ErrorCode::Io, pos, kBookChangedOnDisk);
        throw cannotRead(path_, pos);
    }
}

// The file held open tells a change made in place; the name tells a file put in its place,
// whose bytes the open file would never show.
void OpenFile::checkUnchanged() const {
    struct stat held {
    }, named{};
    if (fstat(fd_, &held) != 0 || stat(path_.c_str(), &named) != 0) throw cannotRead(path_, -1);
    if (!(identityOf(held) == identity_) || !(identityOf(named) == identity_))
        throw Error(ErrorCode::Io, -1, kBookChangedOnDisk);
}

void OpenFile::prefetch(int64_t pos, int64_t n) {
    if (pos < 0 || n <= 0) return;
    posix_fadvise(fd_, static_cast<off_t>(pos), static_cast<off_t>(n), POSIX_FADV_WILLNEED);
}

}  // namespace qb
