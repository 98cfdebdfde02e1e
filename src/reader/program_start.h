#pragma once

namespace qb {

// Program start: the reader's splash (under the reader's own name, without
// "-nosplash"), the main window with its book, the message loop. Answers the exit code.
int runReader(int argc, char** argv);

}  // namespace qb
