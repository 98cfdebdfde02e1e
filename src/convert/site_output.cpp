#include "convert/site_output.h"

#include <fstream>

#include "core/error.h"

namespace qb::convert {

void FolderOutput::write(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target = folder_ / path;
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw Error(ErrorCode::Inconsistent, -1, "cannot write " + target.string());
}

}  // namespace qb::convert
