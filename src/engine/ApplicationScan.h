#pragma once

#include "engine/Measuring.h"
#include "engine/Models.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The application uninstaller's records: what a bundle says about itself and one measured application.
namespace CleanerService {

struct ApplicationMetadata
{
    std::filesystem::path appURL;
    QString displayName;
    std::optional<QString> bundleIdentifier; // as stored, not lowercased
};

struct ApplicationScan
{
    std::filesystem::path appURL;
    QString name;
    std::optional<QString> bundleIdentifier;
    PathStats appStats;
    std::vector<std::filesystem::path> residualURLs;
    PathStats residualStats;
    std::optional<QDateTime> modified;
    // Each leftover's own figures, as measured for residualStats; empty when not measured.
    std::vector<PathStats> residualMeasures = {};
};

// Bundles no larger than this (allocated bytes of the bundle alone) are not listed.
inline constexpr int64_t applicationSizeThreshold = 524'288'000;
inline constexpr size_t maximumApplicationItems = 12;
// Shorter identifiers and name keys would match unrelated leftovers.
inline constexpr int minimumMatchKeyLength = 4;

// applicationItems() with the standard threshold; tests pass a smaller one. Throws
// platform::CancellationError.
std::vector<CleanupItem> applicationItems(int64_t sizeThreshold);
ApplicationMetadata appMetadata(const std::filesystem::path& url);
std::vector<std::filesystem::path> residualPaths(const ApplicationMetadata& metadata); // throws
TargetList appTargets(const ApplicationScan& scan, bool selected);

} // namespace CleanerService
