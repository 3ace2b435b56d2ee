#pragma once

#include "engine/Models.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

// One module's last results as the store keeps them between page switches. A copy: later edits of the
// shown lists reach it only when the page is saved again. Its texts keep the language they were made in.
struct CachedModuleState
{
    std::vector<CleanupItem> cleanupItems;
    std::vector<FileCandidate> fileCandidates;
    std::vector<StorageSegment> storageSegments;
    QString diskSummary;
    int64_t startupCount = 0;
    int64_t backgroundCount = 0;
    int64_t privacyCount = 0;
    MemorySnapshot memorySnapshot;
    std::vector<MemoryApp> memoryApps;
    std::vector<StartupItem> startupItems;
    std::vector<PermissionHint> permissionHints;
    QDateTime scannedAt;
    QString source; // already translated: where the entry came from
};
