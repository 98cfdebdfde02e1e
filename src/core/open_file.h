#pragma once

#include <cstdint>
#include <string>

#include "core/byte_reader.h"

namespace qb {

// What tells one version of a file from another without reading it: a file replaced,
// rewritten, cut or grown gets another identity.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;  // last modification, nanoseconds since the epoch

    bool operator==(const FileIdentity&) const = default;
};

// The sentence a person reads when an open book's file changed under it.
inline constexpr const char* kBookChangedOnDisk =
    "The book changed on disk since it was opened \xE2\x80\x94 Reopen";

// A file held open for reading at any offset, by any number of threads at once, for as
// long as the object lives. It remembers the identity the file had when it was opened:
// checkUnchanged() throws Error(Io, kBookChangedOnDisk) once the file under its name or
// the file held open is no longer that version, and Error(Io) when the name can no
// longer be looked at (a disk that went away).
class OpenFile final : public RandomAccessSource {
public:
    // Throws Error(Io) when the file cannot be opened or looked at.
    explicit OpenFile(const std::string& path);
    ~OpenFile() override;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const std::string& path() const { return path_; }
    const FileIdentity& identity() const { return identity_; }

    int64_t size() const override { return identity_.size; }
    // Throws Error(Io) when the bytes cannot be read, also when the file ends before them.
    void readAt(int64_t pos, uint8_t* dst, size_t n) override;
    void checkUnchanged() const override;
    void prefetch(int64_t pos, int64_t n) override;

private:
    std::string path_;
    int fd_ = -1;
    FileIdentity identity_;
};

}  // namespace qb
