/*
 * Lets an output that only knows write() offer streams too: pieces pile up in memory, and close()
 * writes them in one call to the output, which must outlive the stream.
 */
#include "convert/site_output.h"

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

}  // namespace

std::unique_ptr<FileStream> SiteOutput::create(const std::string& path) {
    return std::make_unique<GatheredFile>(*this, path);
}

}  // namespace qb::convert
