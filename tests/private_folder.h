#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace qb::test {

// A folder of one test's own under the temporary folder, removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qb-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A folder of this process's own, removed when it ends: for helpers that write files
// without a test's scope. ctest runs each test in a process of its own.
inline const PrivateFolder& processFolder() {
    static const PrivateFolder folder;
    return folder;
}

}  // namespace qb::test
