#pragma once

#include <QStringList>
#include <optional>
#include <ostream>

namespace qb {

// "--help" and "--version" answer on `out` without starting the reader (nor needing a
// display); the exit code to end with, or nothing when the reader is to start.
std::optional<int> answerInformationSwitches(const QStringList& arguments, std::ostream& out);

// Without a display to show on (no DISPLAY, WAYLAND_DISPLAY or chosen Qt platform),
// says so on `err` and answers the exit code; nothing when the reader can start.
std::optional<int> refuseWithoutDisplay(std::ostream& err);

}  // namespace qb
