#include "convert/zip_output.h"

#include <zip.h>

#include <fstream>

#include "core/error.h"

namespace qb::convert {
namespace {

[[noreturn]] void fail(const std::string& path, const char* what) {
    throw Error(ErrorCode::Inconsistent, -1, "cannot write " + path + ": " + what);
}

}  // namespace

ZipOutput::ZipOutput(const std::string& path) : path_(path) {
    std::string folder = path + ".entries-XXXXXX";
    if (!mkdtemp(folder.data())) fail(path, "cannot make a folder for its entries");
    entries_ = folder;
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive_) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const std::string message = zip_error_strerror(&details);
        zip_error_fini(&details);
        std::error_code ignored;
        std::filesystem::remove_all(entries_, ignored);
        fail(path, message.c_str());
    }
}

ZipOutput::~ZipOutput() {
    if (archive_) zip_discard(archive_);
    std::error_code ignored;
    std::filesystem::remove_all(entries_, ignored);
}

void ZipOutput::write(const std::string& path, std::string_view bytes) {
    const std::string entry = (entries_ / std::to_string(entryCount_)).string();
    std::ofstream out(entry, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) fail(path_, "cannot write one of its entries");
    zip_source_t* source = zip_source_file(archive_, entry.c_str(), 0, -1);
    if (!source) fail(path_, zip_strerror(archive_));
    const zip_int64_t index = zip_file_add(archive_, path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(path_, zip_strerror(archive_));
    }
    if (entryCount_++ == 0 &&
        zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) < 0)
        fail(path_, zip_strerror(archive_));
}

void ZipOutput::finish() {
    if (zip_close(archive_) < 0) fail(path_, zip_strerror(archive_));
    archive_ = nullptr;
}

}  // namespace qb::convert
