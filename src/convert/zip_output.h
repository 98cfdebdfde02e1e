#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "convert/site_output.h"

struct zip;

// Entries of a zip archive, written with libzip. The first entry written is stored
// uncompressed (the EPUB container wants its "mimetype" so); the others are deflated.
// The archive is complete only after finish(). libzip reads every entry only when the
// archive is written, so entries wait on disk, not in memory: those written whole one after
// another in one file, each streamed one in a file of its own. The files are unlinked as
// soon as they are made, so none outlives the writer, however it ends. What stays in memory
// per entry is libzip's record of it, which the archive's directory needs at the end.
namespace qb::convert {

// Where the bytes of one entry wait until the archive is written.
struct WaitingEntry {
    int file;
    int error;  // errno of a read that failed
    uint64_t offset, size, read;
};

class ZipOutput : public SiteOutput {
public:
    // Creates or replaces the archive at `path`; throws Error when it cannot.
    explicit ZipOutput(const std::string& path);
    ~ZipOutput() override;
    ZipOutput(const ZipOutput&) = delete;
    ZipOutput& operator=(const ZipOutput&) = delete;

    void write(const std::string& path, std::string_view bytes) override;
    std::unique_ptr<FileStream> create(const std::string& path) override;
    // Writes the archive; throws Error when it cannot. Without it the archive is given up.
    void finish();

private:
    zip* archive_ = nullptr;
    std::string path_;
    int spool_ = -1;  // the entries written whole
    uint64_t spoolSize_ = 0;
    std::deque<WaitingEntry> waiting_;  // a deque, because libzip keeps the address of each
    std::vector<int> streamFiles_;
    bool first_ = true;

    // An unlinked file beside the archive, open for reading and writing.
    int makeFile();
    void add(const std::string& path, int file, uint64_t offset, uint64_t size);
    [[noreturn]] void fail(const std::string& what) const;
};

}  // namespace qb::convert
