#pragma once

#include <string>
#include <string_view>

namespace qb {

// Split a command-line string by the rules of the platform's own parser: arguments
// are separated by runs of blanks and control characters; double quotes switch
// quoting on and off and are dropped; a pair of adjacent quotes between arguments is
// skipped. Argument 0 is the program.

// The argument with index n (n >= 1); empty for n <= 0 and past the last argument.
// Parsing stops at the first empty argument.
std::string GetParamFromString(std::string_view commandLine, int n);

// The number of arguments before the first empty one, the program included.
int GetParamCountFromString(std::string_view commandLine);

}  // namespace qb
