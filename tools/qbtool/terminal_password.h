#pragma once

#include <optional>
#include <string>

namespace qbtool {

// Asks for a password on the terminal, without echo, when standard input is one; nothing
// when it is not (a script gives --password instead) or the person enters nothing.
std::optional<std::string> askPasswordOnTerminal();

}  // namespace qbtool
