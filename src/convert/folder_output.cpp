/*
 * Writes a site through directory descriptors and puts it in place by renaming. The constructor
 * opens the parent, checks it and the target, then makes and opens a private folder; create() and
 * write() find their way from that folder's descriptor, and finish() renames it to the target's
 * name. private_ records who is responsible for the folder: while it holds a name, release()
 * deletes the folder, and finish() clears it as soon as the rename succeeds. Failures are thrown
 * as Error, with errno saved first wherever a cleanup call could overwrite it.
 */
#include "convert/folder_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/error.h"

namespace qb::convert {
namespace {

namespace fs = std::filesystem;

// A replaced site is removed down to this depth; what lies deeper stays where it was
// moved aside, and the caller is told.
constexpr int kDeepestRemoval = 256;

// O_NOFOLLOW makes opening fail when the last part of the name is a link, and O_DIRECTORY when it
// is anything but a folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void failIo(const std::string& what, int error) {
    throw Error(ErrorCode::Io, -1, what + ": " + std::strerror(error));
}

std::vector<std::string> namesIn(int folder) {
    // closedir also closes the descriptor it was given, so a duplicate is used and the caller
    // keeps its own. Both share one read position: list a descriptor once, freshly opened, as the
    // callers here do.
    const int fd = dup(folder);
    DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
    if (!dir) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        failIo("cannot list a folder", error);
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Removes `name` in `parent` with all it holds. A link is removed, never followed.
void removeTree(int parent, const std::string& name, int depth) {
    // Tried as a file first, which also removes a link itself. A name already gone counts as
    // removed.
    if (unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return;
    // Systems differ in what they report for unlinking a folder: EISDIR on Linux, EPERM under
    // POSIX. Any other error is final.
    if (errno != EISDIR && errno != EPERM) failIo("cannot remove " + name, errno);
    // Each level keeps a descriptor open during the recursion, so the limit bounds those as well
    // as the stack. The first call has depth 0; a folder met at depth 256 is refused.
    if (depth >= kDeepestRemoval) failIo("cannot remove " + name, ELOOP);
    const int folder = openat(parent, name.c_str(), kFolderFlags);
    if (folder < 0) failIo("cannot remove " + name, errno);
    try {
        // The names are collected before anything is removed, so deleting entries cannot disturb
        // the listing.
        for (const std::string& inner : namesIn(folder)) removeTree(folder, inner, depth + 1);
    } catch (...) {
        ::close(folder);
        throw;
    }
    ::close(folder);
    if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) failIo("cannot remove " + name, errno);
}

// The umask can be read only by setting it, so it is put back at once. A umask of 022 gives mode
// 0755.
mode_t folderMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0777 & ~mask;
}

// A private folder beside `name` in `parent` (mode 0700): its name in `parent`.
std::string makePrivateFolder(const fs::path& parent, const std::string& name,
                              const char* purpose) {
    // Cutting the name to 200 bytes leaves room for the additions: with ".part" the result has at
    // most 1 + 200 + 5 + 7 = 213 bytes, below the usual limit of 255. mkdtemp replaces the six X's
    // in place.
    std::string pattern = (parent / ("." + name.substr(0, 200) + purpose + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) failIo("cannot make a folder beside it", errno);
    return fs::path(pattern).filename().string();
}

// Applied to each part between slashes, so "/a", "a//b", "a/" and "../a" are all refused.
void checkPart(const std::string& part, const std::string& path) {
    if (part.empty() || part == "." || part == "..")
        throw Error(ErrorCode::Inconsistent, -1, "not a file name of the site: " + path);
}

// Owns its descriptor. The destructor drops any error from closing, so a writer must call close()
// to learn that the file failed.
class FolderFile : public FileStream {
public:
    FolderFile(int file, std::string shown) : file_(file), shown_(std::move(shown)) {}
    ~FolderFile() override {
        if (file_ >= 0) ::close(file_);
    }
    void append(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = ::write(file_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            // A write may take only some of the bytes, and the loop sends the rest. Zero bytes
            // taken is treated as EIO, or the loop might never end.
            if (written <= 0) failIo("cannot write " + shown_, written < 0 ? errno : EIO);
            bytes.remove_prefix(static_cast<size_t>(written));
        }
    }
    void close() override {
        const int file = file_;
        // Cleared before closing, so the destructor does not close the same number again even when
        // this close fails.
        file_ = -1;
        if (::close(file) != 0) failIo("cannot write " + shown_, errno);
    }

private:
    int file_;
    std::string shown_;
};

}  // namespace

// A target with a trailing slash has no file name, so its parent path is used: "out/site/" becomes
// "out/site".
FolderOutput::FolderOutput(const fs::path& target, bool replace)
    : target_(target.has_filename() ? target : target.parent_path()), replace_(replace) {
    const std::string name = target_.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw Error(ErrorCode::Io, -1, "cannot write " + target.string() + ": not a folder name");
    const fs::path parent = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    std::error_code ignored;
    // An error here is ignored because opening the parent just below reports the failure.
    fs::create_directories(parent, ignored);
    parent_ = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent_ < 0) fail("cannot open the folder it goes in", errno);
    try {
        refuseUnsafeParent();
        if (!replace_) refuseBusyTarget();
        private_ = makePrivateFolder(parent, name, ".part");
        folder_ = openat(parent_, private_.c_str(), kFolderFlags);
        if (folder_ < 0) fail("cannot open the folder it is written in", errno);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the cleanup is
        // called here.
        release();
        throw;
    }
}

FolderOutput::~FolderOutput() {
    release();
}

// The folder is removed by way of parent_, which must therefore be closed last. Resetting each
// member makes a second call harmless.
void FolderOutput::release() noexcept {
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
    try {
        if (!private_.empty()) removeTree(parent_, private_, 0);
    } catch (const Error&) {
        // A site given up that cannot be removed stays hidden beside the target.
    }
    private_.clear();
    if (parent_ >= 0) ::close(parent_);
    parent_ = -1;
}

void FolderOutput::refuseUnsafeParent() const {
    struct stat parent {};
    if (fstat(parent_, &parent) != 0) fail("cannot look at the folder it goes in", errno);
    // An owner other than this user or root counts as a writer too, since an owner can change the
    // mode at will.
    const bool othersWrite =
        (parent.st_mode & S_IWOTH) != 0 || (parent.st_uid != geteuid() && parent.st_uid != 0);
    if (!othersWrite) return;
    // In a folder such as /tmp with mode 1777, a target that is missing or belongs to this user
    // passes.
    if (parent.st_mode & S_ISVTX) {
        struct stat existing {};
        if (fstatat(parent_, target_.filename().c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            return;
        if (existing.st_uid == geteuid()) return;
    }
    throw Error(ErrorCode::Io, -1,
                "cannot write " + target_.string() +
                    ": the folder it goes in may be written by other users, who could steer "
                    "what is written; choose a folder only you can write to");
}

void FolderOutput::refuseBusyTarget() const {
    // A link or a plain file fails to open with an error other than ENOENT, and so is refused like
    // a folder with content.
    const int existing = openat(parent_, target_.filename().c_str(), kFolderFlags);
    if (existing < 0 && errno == ENOENT) return;
    const bool empty = existing >= 0 && namesIn(existing).empty();
    if (existing >= 0) ::close(existing);
    if (!empty)
        throw Error(ErrorCode::Io, -1,
                    "cannot write " + target_.string() + ": it exists and is not an empty folder");
}

int FolderOutput::holderOf(const std::string& path, std::string& name) const {
    int folder = folder_;
    size_t start = 0;
    // For "a/b/c.css" the loop makes and enters "a", then "b", and leaves "c.css" as the name.
    // Opening one part at a time applies O_NOFOLLOW to each of them, not just the last.
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string part = path.substr(start, slash - start);
        checkPart(part, path);
        int error = 0;
        if (mkdirat(folder, part.c_str(), 0777) != 0 && errno != EEXIST) error = errno;
        const int inner = error ? -1 : openat(folder, part.c_str(), kFolderFlags);
        if (inner < 0 && !error) error = errno;
        // The level just left is no longer needed, but folder_ belongs to the object and must stay
        // open.
        if (folder != folder_) ::close(folder);
        if (inner < 0) fail("cannot make the folder of " + path, error);
        folder = inner;
    }
    name = path.substr(start);
    checkPart(name, path);
    return folder;
}

std::unique_ptr<FileStream> FolderOutput::create(const std::string& path) {
    std::string name;
    const int folder = holderOf(path, name);
    // O_EXCL refuses any name already present, links included, so writing the same path twice is
    // an error.
    const int file =
        openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    const int error = errno;
    if (folder != folder_) ::close(folder);
    if (file < 0) fail("cannot create " + path, error);
    return std::make_unique<FolderFile>(file, (target_ / path).string());
}

void FolderOutput::write(const std::string& path, std::string_view bytes) {
    std::unique_ptr<FileStream> file = create(path);
    file->append(bytes);
    file->close();
}

void FolderOutput::finish() {
    // mkdtemp made the folder for its owner alone; its final mode is set before the target's name
    // leads to it.
    if (fchmod(folder_, folderMode()) != 0) fail("cannot set the mode of its folder", errno);
    const fs::path parent = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const std::string name = target_.filename().string();
    // What is replaced goes first into a private folder: renaming moves a link, never what
    // it leads to, and nobody else can reach into that folder while it is removed.
    std::string aside;
    if (replace_) {
        aside = makePrivateFolder(parent, name, ".old");
        if (renameat(parent_, name.c_str(), parent_, (aside + "/old").c_str()) != 0) {
            const int error = errno;
            // Nothing was moved, so the new folder is still empty. ENOENT just means there was no
            // old target to replace.
            removeTree(parent_, aside, 0);
            aside.clear();
            if (error != ENOENT) fail("cannot move the old one aside", error);
        }
    }
    // Replaces no more than an empty folder; a link or file put there meanwhile stays.
    if (renameat(parent_, private_.c_str(), parent_, name.c_str()) != 0) {
        const int error = errno;
        // Puts the old target back, and removes the folder it waited in only if that worked.
        // private_ is still set, so release() will delete the new site.
        if (!aside.empty() &&
            renameat(parent_, (aside + "/old").c_str(), parent_, name.c_str()) == 0)
            unlinkat(parent_, aside.c_str(), AT_REMOVEDIR);
        fail("cannot move it into place", error);
    }
    private_.clear();
    if (aside.empty()) return;
    try {
        removeTree(parent_, aside, 0);
    } catch (const Error& e) {
        throw Error(ErrorCode::Io, -1,
                    target_.string() + " is written, but what it replaced stays in " +
                        (parent / aside).string() + ": " + e.detail());
    }
}

void FolderOutput::fail(const std::string& what, int error) const {
    failIo("cannot write " + target_.string() + ": " + what, error);
}

}  // namespace qb::convert
