#include "convert/site_output.h"

#include <fstream>

#include "core/error.h"

namespace qb::convert {
namespace {

class GatheredFile : public FileStream {
public:
    GatheredFile(SiteOutput& output, std::string path) : output_(output), path_(std::move(path)) {}
    void append(std::string_view bytes) override { bytes_.append(bytes); }
    void close() override { output_.write(path_, bytes_); }

private:
    SiteOutput& output_;
    std::string path_;
    std::string bytes_;
};

class FolderFile : public FileStream {
public:
    explicit FolderFile(std::filesystem::path target) : target_(std::move(target)) {
        std::error_code ignored;
        std::filesystem::create_directories(target_.parent_path(), ignored);
        out_.open(target_, std::ios::binary | std::ios::trunc);
        check();
    }
    void append(std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check();
    }
    void close() override {
        out_.flush();
        check();
        out_.close();
    }

private:
    std::filesystem::path target_;
    std::ofstream out_;

    void check() const {
        if (!out_) throw Error(ErrorCode::Inconsistent, -1, "cannot write " + target_.string());
    }
};

}  // namespace

std::unique_ptr<FileStream> SiteOutput::create(const std::string& path) {
    return std::make_unique<GatheredFile>(*this, path);
}

void FolderOutput::write(const std::string& path, std::string_view bytes) {
    FolderFile file(folder_ / path);
    file.append(bytes);
    file.close();
}

std::unique_ptr<FileStream> FolderOutput::create(const std::string& path) {
    return std::make_unique<FolderFile>(folder_ / path);
}

}  // namespace qb::convert
