/*
 * Turns the kB lines of /proc/meminfo into byte counts, with -1 for a figure that is missing or
 * unusable. Each getter reads the file again, so figures that must belong together should come
 * from one readMemoryStatus call.
 */
#include "platform/memory_status.h"

#include <QFile>
#include <QList>
#include <limits>

namespace qb {
namespace {

// A figure in kB as bytes; -1 when it is not a count or would not fit.
int64_t kilobytes(const QByteArray& field) {
    bool ok = false;
    const qlonglong value = field.toLongLong(&ok);
    // The limit is tested before multiplying, so the product cannot overflow: 16318224 kB gives
    // 16709861376 bytes.
    if (!ok || value < 0 || value > std::numeric_limits<int64_t>::max() / 1024) return -1;
    return value * 1024;
}

}  // namespace

MemoryStatus parseMemInfo(const QByteArray& text) {
    int64_t total = -1, available = -1, swapFree = -1;
    for (const QByteArray& line : text.split('\n')) {
        // Runs of blanks shrink to one, so a usable line has exactly three fields: name, number
        // and unit.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3 || fields[2] != "kB") continue;
        if (fields[0] == "MemTotal:") total = kilobytes(fields[1]);
        if (fields[0] == "MemAvailable:") available = kilobytes(fields[1]);
        if (fields[0] == "SwapFree:") swapFree = kilobytes(fields[1]);
    }
    MemoryStatus status{total, available, -1};
    // Needs both figures, and compares by subtraction because the sum itself could overflow.
    if (available >= 0 && swapFree >= 0 &&
        swapFree <= std::numeric_limits<int64_t>::max() - available)
        status.availableVirtual = available + swapFree;
    return status;
}

MemoryStatus readMemoryStatus() {
    QFile file("/proc/meminfo");
    // /proc files report no size: read until the end.
    return file.open(QIODevice::ReadOnly) ? parseMemInfo(file.readAll()) : MemoryStatus{};
}

int64_t GetTotalPhysicalMemory() {
    return readMemoryStatus().totalPhysical;
}

int64_t GetAvailablePhysicalMemory() {
    return readMemoryStatus().availablePhysical;
}

int64_t GetAvailableVirtualMemory() {
    return readMemoryStatus().availableVirtual;
}

}  // namespace qb
