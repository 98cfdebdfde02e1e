#pragma once

#include <filesystem>
#include <string>

#include "convert/site_output.h"

struct zip;

// Entries of a zip archive, written with libzip. The first entry written is stored
// uncompressed (the EPUB container wants its "mimetype" so); the others are deflated.
// The archive is complete only after finish(). libzip reads every entry only when the
// archive is written, so each entry waits in a file of its own in a private folder beside
// the archive, not in memory: a book of any size converts in the same memory. The folder
// goes when the archive is written or given up.
namespace qb::convert {

class ZipOutput : public SiteOutput {
public:
    // Creates or replaces the archive at `path`; throws Error when it cannot.
    explicit ZipOutput(const std::string& path);
    ~ZipOutput() override;
    ZipOutput(const ZipOutput&) = delete;
    ZipOutput& operator=(const ZipOutput&) = delete;

    void write(const std::string& path, std::string_view bytes) override;
    // Writes the archive; throws Error when it cannot.
    void finish();

private:
    zip* archive_ = nullptr;
    std::string path_;
    std::filesystem::path entries_;
    size_t entryCount_ = 0;
};

}  // namespace qb::convert
