#pragma once

#include "engine/CleanupTarget.h"
#include "engine/Identifier.h"
#include "engine/TargetList.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// Value records and enumerations handed between the engine, the store and the views.

enum class CleanerModule {
    smartScan,
    systemJunk,
    largeFiles,
    privacy,
    appUninstaller,
    performance,
    memoryOptimization,
    trash
};

enum class CleanupRisk { safe, cautious, high, previewOnly };

enum class CleanupFilter { all, recommended, selected };

// Accent colours, named after the platform's standard colours; the views map them to QColor.
enum class Tint { blue, cyan, green, gray, orange, red, purple, pink, yellow, indigo, teal, mint, brown };

namespace Enums {
const std::array<CleanerModule, 8>& allModules();
const std::array<CleanupRisk, 4>& allRisks();
const std::array<CleanupFilter, 3>& allFilters();

QString rawValue(CleanerModule module);
QString rawValue(CleanupRisk risk);
QString rawValue(CleanupFilter filter);

// Exact, case-sensitive names only.
std::optional<CleanerModule> moduleFromRaw(const QString& raw);
std::optional<CleanupRisk> riskFromRaw(const QString& raw);
std::optional<CleanupFilter> filterFromRaw(const QString& raw);
} // namespace Enums

// Translated through L::tr every time they are read.
QString title(CleanerModule module);
QString subtitle(CleanerModule module);

struct AppCleanupInfo
{
    std::optional<QString> bundleIdentifier;
    QString appPath;
    int64_t appBytes;
    int64_t residualBytes;
    int64_t residualCount;
    bool isRunning;
};

struct CleanupItem
{
    Identifier id;
    CleanerModule module;
    QString title;
    QString description;
    int64_t bytes;
    int64_t files;
    QString symbol;
    Tint tint;
    CleanupRisk risk;
    bool isCleanable;
    std::optional<AppCleanupInfo> appInfo;
    bool isSelected;
    // The records are shared with the copies of the item (the smart scan's record and the module's
    // page); the flags are this copy's own.
    TargetList targets;

    std::vector<CleanupTarget> selectedTargets() const;
    bool hasSelectedTarget() const;
    int64_t selectedBytes() const;
    int64_t selectedFiles() const;
};

struct FileCandidate
{
    Identifier id;
    QString name;
    QString location;
    QString size;
    QString modified;
    QString symbol;
    std::filesystem::path url;
};

struct StorageSegment
{
    Identifier id;
    QString label;
    QString value;
    double fraction;
    Tint color;
};

struct MemorySnapshot
{
    int64_t totalBytes = 0;
    int64_t freeBytes = 0;
    int64_t activeBytes = 0;
    int64_t wiredBytes = 0;
    int64_t compressedBytes = 0;
    int64_t cachedBytes = 0;
    int64_t reclaimableBytes = 0;

    // Used share of the total, not capped at 1; only meaningful when totalBytes is at least 1.
    double usedShare() const;
    int usagePercent() const;
    QString pressureTitle() const;
    bool operator==(const MemorySnapshot&) const = default;
};

struct MemoryApp
{
    QString id;
    QString name;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> path;
    int64_t bytes;
    int64_t processCount;
    std::vector<int32_t> pids;
    bool isActive;
};

struct StartupItem
{
    QString id;
    QString name;
    QString label;
    QString description;
    std::filesystem::path plistURL;
    std::optional<std::filesystem::path> appURL;
    std::optional<QString> program;
    bool isEnabled;
    bool startsAtLogin;
    // ~/Library/LaunchAgents as the scan found it, a link followed to the folder it leads to: where a
    // restored item goes. Empty for a record not made by a scan.
    std::filesystem::path enabledFolder;
};

struct StartupActionResult
{
    bool succeeded;
    QString message;
};

struct PermissionHint
{
    Identifier id;
    QString title;
    QString description;
    bool isGranted;
    QString symbol;
    std::vector<CleanerModule> affectedModules;
    QString recommendation;

    bool operator==(const PermissionHint&) const = default;
};

struct ScanSnapshot
{
    std::vector<CleanupItem> cleanupItems;
    std::vector<FileCandidate> fileCandidates;
    std::vector<StorageSegment> storageSegments;
    QString diskSummary;
    int64_t startupCount;
    int64_t backgroundCount;
    int64_t privacyCount;
    MemorySnapshot memorySnapshot;
    std::vector<MemoryApp> memoryApps;
    std::vector<StartupItem> startupItems;
    std::vector<PermissionHint> permissionHints;
};

struct ScanProgressUpdate
{
    QString stage;
    double fraction;
};

struct CleanupReport
{
    Identifier id;
    QDateTime completedAt;
    int64_t attemptedCount;
    int64_t removedCount;
    int64_t failedCount;
    int64_t freedBytes;
    std::vector<QString> failures;
    std::optional<MemorySnapshot> memoryBefore;
    std::optional<MemorySnapshot> memoryAfter;
    // The module whose selection was cleaned; the store fills it in, and the result sheet's texts and
    // actions follow it whichever page is shown by then.
    CleanerModule module = CleanerModule::smartScan;
    // Whether one of the failures is the memory release's rather than a path's.
    bool memoryReleaseFailed = false;

    QString message() const;
    bool operator==(const CleanupReport&) const = default;
};
