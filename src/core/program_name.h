#pragma once

namespace qb {

// The program's name as people see it, in every caption, box and line it shows.
inline constexpr const char* kProgramName = "Karu eBook Reader";
inline constexpr const char* kProgramVersion = "4.5";

}  // namespace qb
