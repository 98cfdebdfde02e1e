#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Where a converted book goes: a folder of files, or the entries of an archive.
namespace qb::convert {

class SiteOutput {
public:
    virtual ~SiteOutput() = default;
    // Writes one file; `path` is relative, with '/' between folders, and made by the
    // converter from safe names only. Throws Error when the file cannot be written.
    virtual void write(const std::string& path, std::string_view bytes) = 0;
};

// Files under a folder, which is created when missing.
class FolderOutput : public SiteOutput {
public:
    explicit FolderOutput(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void write(const std::string& path, std::string_view bytes) override;

private:
    std::filesystem::path folder_;
};

}  // namespace qb::convert
