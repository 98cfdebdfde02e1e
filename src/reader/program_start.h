#pragma once

namespace qb {

// Program start: the single-instance check (a second start of the same program name
// hands its arguments to the running reader and ends), the reader's splash (under the
// reader's own name, without "-nosplash"), the file association (under any other name),
// the main window with its book, the message loop. Answers the exit code.
int runReader(int argc, char** argv);

}  // namespace qb
