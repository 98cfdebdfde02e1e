#include "core/shared_bytes.h"

#include <cstdio>

#include "core/error.h"
#include "core/large_block_allocator.h"

namespace qb {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Faulting a large buffer in 4 KB pages costs more than reading the file into it; in
// huge pages it costs next to nothing. Small files are not worth a block of their own.
std::shared_ptr<uint8_t[]> allocateForFile(size_t size) {
    if (size < kLargeBlockMinimum) return std::make_shared_for_overwrite<uint8_t[]>(size);
    return std::shared_ptr<uint8_t[]>(static_cast<uint8_t*>(allocateLargeBlock(size)),
                                      [size](uint8_t* p) { freeLargeBlock(p, size); });
}

int64_t sizeOf(std::FILE* file, const std::string& path) {
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) != 0 || (size = std::ftell(file)) < 0 ||
        std::fseek(file, 0, SEEK_SET) != 0)
        throw Error(ErrorCode::Io, -1, "cannot tell the size of " + path);
    return size;
}

}  // namespace

SharedBytes::SharedBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return;
    auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    data_ = owned->data();
    size_ = owned->size();
    owner_ = std::move(owned);
}

SharedBytes::SharedBytes(std::initializer_list<uint8_t> bytes)
    : SharedBytes(std::vector<uint8_t>(bytes)) {}

SharedBytes SharedBytes::readFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw Error(ErrorCode::Io, -1, "cannot open " + path);
    const auto size = static_cast<size_t>(sizeOf(file.get(), path));
    SharedBytes whole;
    if (size == 0) return whole;
    // Not zero-filled first: every byte is overwritten by the read.
    std::shared_ptr<uint8_t[]> buffer = allocateForFile(size);
    // A file cut short meanwhile is read as far as it now goes.
    whole.size_ = std::fread(buffer.get(), 1, size, file.get());
    if (std::ferror(file.get())) throw Error(ErrorCode::Io, -1, "cannot read " + path);
    whole.data_ = buffer.get();
    whole.owner_ = std::move(buffer);
    return whole;
}

SharedBytes SharedBytes::slice(int64_t offset, int64_t count) const {
    if (offset < 0 || count < 0 || static_cast<uint64_t>(offset) > size_ ||
        static_cast<uint64_t>(count) > size_ - static_cast<uint64_t>(offset))
        throw Error(ErrorCode::Truncated, offset, "a slice lies beyond the end of its data");
    SharedBytes part;
    if (count == 0) return part;
    part.owner_ = owner_;
    part.data_ = data_ + offset;
    part.size_ = static_cast<size_t>(count);
    return part;
}

}  // namespace qb
