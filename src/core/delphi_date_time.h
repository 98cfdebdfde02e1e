#pragma once

#include <cstdint>

namespace qb {

// Date-times as books store them: days since 30 December 1899 as a double, the
// fraction being the time of day, in local time.
double delphiNow();
double delphiFromUnixSeconds(int64_t seconds);
int64_t unixSecondsFromDelphi(double dateTime);

}  // namespace qb
