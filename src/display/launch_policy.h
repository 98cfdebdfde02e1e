#pragma once

#include <QString>

namespace qb {

// What a link of a book may start, judged on the target exactly as it will be handed to
// the desktop's opener: addresses of the schemes links have always had (web, mail, news,
// ...) open; a local document or folder opens once the person agrees; a program, a
// script, a desktop entry or an address of any other scheme never starts.
enum class LaunchVerdict { Open, AskFirst, Refuse };

LaunchVerdict launchVerdictOf(const QString& target);

}  // namespace qb
