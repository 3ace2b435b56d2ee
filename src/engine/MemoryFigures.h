#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The parts of the memory figures that the scan driver and cleaning do not call directly; memorySnapshot(),
// memoryApps() and memoryItems() are in Scanners.h.
namespace CleanerService {

// One process line of ps.
struct ProcessMemorySample
{
    int32_t pid;
    int64_t bytes;   // resident size
    QString command; // executable path as ps prints it, spaces included
};

// Physical memory in bytes: sysctl's hw.memsize, else the platform's figure.
int64_t systemMemorySize();
// Page size stated on the first line of vm_stat's output; 16384 when it states none.
int64_t vmPageSize(const QString& output);
// The figure of the first line that begins with the label; 0 when there is none.
int64_t vmPageCount(const QString& label, const QString& output);
// What a memory release may give back: the raw amount less a reserve for the system, or 0 when that
// leaves less than 512 MiB.
int64_t estimatedReleasableMemory(int64_t rawReclaimable, int64_t totalMemory);
std::vector<ProcessMemorySample> processMemorySamples();
bool isProtectedSystemAppPath(const QString& path);

} // namespace CleanerService
