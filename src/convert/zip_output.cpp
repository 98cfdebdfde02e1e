/*
 * Builds a zip archive in two phases. While entries come in, their bytes go to unlinked files on
 * disk, and add() registers each with libzip as a callback source that points to its WaitingEntry.
 * finish() then has libzip write the archive, and only then does readWaiting() fetch the bytes, so
 * the files and the waiting entries must last until the archive is closed or discarded. A streamed
 * entry joins the archive when its stream is closed, so every stream has to be closed before
 * finish().
 */
#include "convert/zip_output.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>

#include "core/error.h"

namespace qb::convert {
namespace {

// Hands libzip the bytes of one waiting entry, when it writes the archive.
zip_int64_t readWaiting(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& entry = *static_cast<WaitingEntry*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // Starting over at each open lets libzip read the entry more than once.
            entry.read = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Never asks past this entry, since the next one may follow in the same file: with
            // size 10 and 8 read, 2 bytes are wanted. Once all are read it wants 0, and the 0
            // returned tells libzip the entry has ended.
            const uint64_t wanted = std::min<uint64_t>(length, entry.size - entry.read);
            ssize_t got;
            do {
                got =
                    pread(entry.file, data, wanted, static_cast<off_t>(entry.offset + entry.read));
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                // Kept for ZIP_SOURCE_ERROR, through which libzip asks for the cause after a -1.
                entry.error = errno;
                return -1;
            }
            // A file that came up short was changed behind the writer; an archive with a hole
            // in an entry must not be written.
            if (got == 0 && wanted > 0) {
                entry.error = EIO;
                return -1;
            }
            entry.read += static_cast<uint64_t>(got);
            return got;
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = entry.size;
            stat->mtime = std::time(nullptr);
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: {
            zip_error_t error;
            zip_error_init(&error);
            zip_error_set(&error, ZIP_ER_READ, entry.error);
            const zip_int64_t size = zip_error_to_data(&error, data, length);
            zip_error_fini(&error);
            return size;
        }
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
    }
}

[[noreturn]] void failWriting(const std::string& archive, const std::string& what) {
    throw Error(ErrorCode::Inconsistent, -1, "cannot write " + archive + ": " + what);
}

// Appends `bytes` to `file`, where they wait for the archive at `archive`.
void keep(int file, std::string_view bytes, const std::string& archive) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, and the loop goes on with the rest. One that
        // takes none counts as an I/O error, or the loop would never end.
        if (written <= 0)
            failWriting(archive, std::string("cannot keep one of its entries: ") +
                                     std::strerror(written < 0 ? errno : EIO));
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

// A streamed entry, gathered in pieces into a file of its own.
class ZipStream : public FileStream {
public:
    ZipStream(int file, const std::string& archive, std::function<void(uint64_t)> closed)
        : file_(file), archive_(archive), closed_(std::move(closed)) {}
    void append(std::string_view bytes) override {
        piece_.append(bytes);
        // A piece larger than kStreamPiece goes out whole; between calls less than that stays in
        // memory.
        if (piece_.size() >= kStreamPiece) flush();
    }
    void close() override {
        flush();
        // Only now is the size known that the entry is registered with.
        closed_(size_);
    }

private:
    int file_;
    const std::string& archive_;  // the writer's, which outlives its streams
    std::function<void(uint64_t)> closed_;
    std::string piece_;
    uint64_t size_ = 0;

    void flush() {
        keep(file_, piece_, archive_);
        size_ += piece_.size();
        piece_.clear();
    }
};

}  // namespace

ZipOutput::ZipOutput(const std::string& path) : path_(path) {
    spool_ = makeFile();
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The destructor does not run when a constructor throws, so the spool is closed here.
    if (!archive_) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const std::string message = zip_error_strerror(&details);
        zip_error_fini(&details);
        ::close(spool_);
        fail(message);
    }
}

ZipOutput::~ZipOutput() {
    // Still open means finish() did not succeed. libzip lets go of its sources here, while the
    // entries they point to still exist.
    if (archive_) zip_discard(archive_);
    ::close(spool_);
    for (int file : streamFiles_) ::close(file);
}

int ZipOutput::makeFile() {
    std::string name = path_ + ".part-XXXXXX";
    // mkostemp() puts the real name in place of the X's, and unlink() needs that one.
    const int file = mkostemp(name.data(), O_CLOEXEC);
    if (file < 0) fail(std::string("cannot make a file for its entries: ") + std::strerror(errno));
    unlink(name.c_str());
    return file;
}

void ZipOutput::write(const std::string& path, std::string_view bytes) {
    keep(spool_, bytes, path_);
    // Counted before the entry is added, so that an entry the archive refuses does not shift
    // the bytes of those after it.
    const uint64_t offset = spoolSize_;
    spoolSize_ += bytes.size();
    add(path, spool_, offset, bytes.size());
}

std::unique_ptr<FileStream> ZipOutput::create(const std::string& path) {
    const int file = makeFile();
    streamFiles_.push_back(file);
    return std::make_unique<ZipStream>(
        file, path_, [this, path, file](uint64_t size) { add(path, file, 0, size); });
}

void ZipOutput::add(const std::string& path, int file, uint64_t offset, uint64_t size) {
    WaitingEntry& entry = waiting_.emplace_back(WaitingEntry{file, 0, offset, size, 0});
    zip_source_t* source = zip_source_function(archive_, readWaiting, &entry);
    if (!source) fail(zip_strerror(archive_));
    const zip_int64_t index = zip_file_add(archive_, path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when the call succeeds; until then it must be
        // freed here.
        zip_source_free(source);
        fail(zip_strerror(archive_));
    }
    if (first_ &&
        zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) < 0)
        fail(zip_strerror(archive_));
    first_ = false;
}

void ZipOutput::finish() {
    // A failed zip_close() leaves the archive open, so archive_ keeps its value and the destructor
    // discards it.
    if (zip_close(archive_) < 0) fail(zip_strerror(archive_));
    archive_ = nullptr;
}

void ZipOutput::fail(const std::string& what) const {
    failWriting(path_, what);
}

}  // namespace qb::convert
