/*
 * Feeds made-up memory listings to parseMemInfo, where -1 stands for a figure that could not be
 * read, and then checks readMemoryStatus against the running system.
 */
#include "platform/memory_status.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(MemoryStatus, FiguresComeFromMemInfoInBytesWithoutOverflow) {
    // The virtual figure is MemAvailable plus SwapFree: 8000000 + 1000 gives 8001000 kB. Without
    // SwapFree it is -1, although MemAvailable is known. A number beyond 64 bits also gives -1
    // instead of wrapping round.
    const struct {
        const char* what;
        QByteArray text;
        MemoryStatus expected;
    } cases[] = {
        {"a usual system",
         "MemTotal:       16318224 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n"
         "SwapTotal: 2000 kB\nSwapFree:        1000 kB\n",
         {16318224LL * 1024, 8000000LL * 1024, 8001000LL * 1024}},
        {"more than a 32-bit count holds",
         "MemTotal: 4294967296 kB\nMemAvailable: 3 kB\n",
         {4294967296LL * 1024, 3 * 1024, -1}},
        {"damaged lines",
         "MemTotal: lots kB\nMemAvailable: -5 kB\nSwapFree: 9 MB\nMemTotal:\n",
         {-1, -1, -1}},
        {"too large to count", "MemTotal: 99999999999999999999 kB\n", {-1, -1, -1}},
        {"nothing", "", {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MemoryStatus status = parseMemInfo(c.text);
        EXPECT_EQ(status.totalPhysical, c.expected.totalPhysical);
        EXPECT_EQ(status.availablePhysical, c.expected.availablePhysical);
        EXPECT_EQ(status.availableVirtual, c.expected.availableVirtual);
    }
}

// Real figures differ between machines, so only their signs and their order can be checked.
TEST(MemoryStatus, ThisSystemTellsItsFigures) {
    const MemoryStatus status = readMemoryStatus();
    EXPECT_GT(status.totalPhysical, 0);
    EXPECT_GE(status.availablePhysical, 0);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
}

}  // namespace
}  // namespace qb
