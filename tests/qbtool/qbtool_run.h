#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs the built qbtool as a user does, capturing what it prints.
namespace qb {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `command` through the shell.
inline ToolRun runCommand(const std::string& command) {
    // ctest runs each case in a process of its own, possibly side by side.
    const auto dir = std::filesystem::temp_directory_path();
    const std::string run = std::to_string(getpid());
    const auto out = dir / ("qbtool-test-out-" + run);
    const auto err = dir / ("qbtool-test-err-" + run);
    const int status = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(out), readWhole(err)};
}

inline ToolRun runQbtool(const std::string& arguments) {
    return runCommand(std::string(QBTOOL_PATH) + " " + arguments);
}

}  // namespace qb
