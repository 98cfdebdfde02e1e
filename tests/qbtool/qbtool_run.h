#pragma once

#include <string>

#include "command_run.h"

namespace qb::test {

// Runs the built qbtool as a user does and keeps what it said.
inline ToolRun runQbtool(const std::string& arguments) {
    return runCommand(std::string(QBTOOL_PATH) + " " + arguments);
}

}  // namespace qb::test
