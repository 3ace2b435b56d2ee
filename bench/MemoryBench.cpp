/*
 * Takes one memory snapshot, derives the memory items from it and prints both as name and value
 * pairs.
 */
#include "Bench.h"
#include "engine/Scanners.h"

#include <cstdio>

// The figures one scan would show, one per line, for comparison with /proc/meminfo.
int benchMemory(const std::vector<std::string>&)
{
    // Read once and used for the items too, so that the printed figures describe the same moment.
    const MemorySnapshot snapshot = CleanerService::memorySnapshot();
    const auto items = CleanerService::memoryItems(snapshot);
    // The last figure is the first memory item's size, or 0 when the snapshot yields no item.
    const std::pair<const char*, int64_t> figures[] = {
        {"totalBytes", snapshot.totalBytes},
        {"freeBytes", snapshot.freeBytes},
        {"activeBytes", snapshot.activeBytes},
        {"wiredBytes", snapshot.wiredBytes},
        {"compressedBytes", snapshot.compressedBytes},
        {"cachedBytes", snapshot.cachedBytes},
        {"reclaimableBytes", snapshot.reclaimableBytes},
        {"memoryItemBytes", items.empty() ? 0 : items.front().bytes},
    };
    for (const auto& [name, value] : figures)
        std::printf("%s %lld\n", name, static_cast<long long>(value));
    return 0;
}
