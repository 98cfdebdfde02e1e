#pragma once

#include <map>
#include <string>
#include <string_view>

#include "convert/site_output.h"

// A site kept in memory; streamed files arrive through the gathering default, once closed.
namespace qb::test {

struct MemoryOutput : convert::SiteOutput {
    std::map<std::string, std::string> files;
    void write(const std::string& path, std::string_view bytes) override {
        files[path] = std::string(bytes);
    }
};

}  // namespace qb::test
