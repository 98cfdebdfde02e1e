/*
 * Converts by shifting the epoch and scaling seconds to days: 43200 Unix seconds become 25569.5,
 * and the way back rounds to whole seconds.
 */
#include "core/delphi_date_time.h"

#include <cmath>
#include <ctime>

namespace qb {

namespace {
constexpr double kUnixEpochInDelphiDays = 25569.0;  // 1970-01-01
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

double delphiFromUnixSeconds(int64_t seconds) {
    return kUnixEpochInDelphiDays + static_cast<double>(seconds) / kSecondsPerDay;
}

int64_t unixSecondsFromDelphi(double dateTime) {
    return static_cast<int64_t>(std::llround((dateTime - kUnixEpochInDelphiDays) * kSecondsPerDay));
}

double delphiNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The zone offset is added before converting, so the result carries local time.
    return delphiFromUnixSeconds(static_cast<int64_t>(now) + local.tm_gmtoff);
}

}  // namespace qb
