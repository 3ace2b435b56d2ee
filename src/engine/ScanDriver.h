#pragma once

#include "engine/DiskFigures.h"
#include "engine/FileCandidates.h"
#include "engine/Models.h"

#include <QString>
#include <cstdint>
#include <vector>

// The pieces of a scan that the store reuses: the stage list, the largest targets and the disk bar.
namespace CleanerService {

// The seven other modules in their declaration order for the smart scan, else the module alone.
std::vector<CleanerModule> scanStages(CleanerModule module);

struct DiskSnapshot
{
    std::vector<StorageSegment> segments;
    QString summary;
};

// The privacy items' file counts, each at least 1.
int64_t privacyCount(const std::vector<CleanupItem>& items);

// The home volume's used, cleanable and available parts.
DiskSnapshot diskSnapshot(int64_t cleanableBytes);

} // namespace CleanerService
