#include "convert/zip_output.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "core/error.h"

namespace qb::convert {
namespace {

[[noreturn]] void fail(const std::string& path, const char* what) {
    throw Error(ErrorCode::Inconsistent, -1, "cannot write " + path + ": " + what);
}

}  // namespace

ZipOutput::ZipOutput(const std::string& path) : path_(path) {
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive_) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const std::string message = zip_error_strerror(&details);
        zip_error_fini(&details);
        fail(path, message.c_str());
    }
}

ZipOutput::~ZipOutput() {
    if (archive_) zip_discard(archive_);
}

void ZipOutput::write(const std::string& path, std::string_view bytes) {
    // libzip reads the data when the archive is closed; it owns and frees this copy.
    void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!copy) fail(path_, "out of memory");
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive_, copy, bytes.size(), 1);
    if (!source) {
        std::free(copy);
        fail(path_, zip_strerror(archive_));
    }
    const zip_int64_t index = zip_file_add(archive_, path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(path_, zip_strerror(archive_));
    }
    if (first_ &&
        zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) < 0)
        fail(path_, zip_strerror(archive_));
    first_ = false;
}

void ZipOutput::finish() {
    if (zip_close(archive_) < 0) fail(path_, zip_strerror(archive_));
    archive_ = nullptr;
}

}  // namespace qb::convert
