#pragma once

namespace qb {

// The reader's own file name on this platform (the Windows reader's "qbreader.exe").
// Running under it changes what starts (the reader's splash, no file association, no
// word index of its own); compared without regard to ASCII case.
inline constexpr char kReaderFileName[] = "qbreader";

}  // namespace qb
