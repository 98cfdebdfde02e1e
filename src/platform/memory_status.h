#pragma once

#include <QByteArray>
#include <cstdint>

namespace qb {

// The system's memory figures in bytes; -1 where the system did not tell.
struct MemoryStatus {
    int64_t totalPhysical = -1;
    int64_t availablePhysical = -1;
    // What programs may still take, swap included: available memory plus free swap.
    int64_t availableVirtual = -1;
};

// Reads the figures from the text of /proc/meminfo ("MemTotal:  16318224 kB" lines).
// Lines it does not know or cannot read are skipped.
MemoryStatus parseMemInfo(const QByteArray& text);

// The figures of this system now.
MemoryStatus readMemoryStatus();
int64_t GetTotalPhysicalMemory();
int64_t GetAvailablePhysicalMemory();
int64_t GetAvailableVirtualMemory();

}  // namespace qb
