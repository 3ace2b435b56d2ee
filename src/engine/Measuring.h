#pragma once

#include "engine/Models.h"

#include <filesystem>
#include <optional>
#include <vector>

// Measuring and item building shared by every scanner, so that sizes, counts, locations, dates and icons
// look alike in every module.
namespace CleanerService {

struct PathStats
{
    int64_t bytes = 0;
    int64_t files = 0;
};

struct ScannedPath
{
    std::filesystem::path url;
    int64_t bytes;
    int64_t files;
    std::optional<QDateTime> modified;
};

// What an item built from roots may do: be cleaned, and start selected (only a safe one is).
struct ItemOptions
{
    bool cleanable = false;
    bool selected = false;
};

PathStats stats(const std::filesystem::path& url);
// The stats of each url, measured together in one walk: the same figures as one stats() per url.
std::vector<PathStats> stats(const std::vector<std::filesystem::path>& urls);
bool shouldSkipDuringDeepScan(const std::filesystem::path& url);
CleanupTarget target(const std::filesystem::path& url, std::optional<PathStats> stats);
CleanupItem categoryItem(CleanerModule module, const QString& title, const QString& description,
                         const std::vector<std::filesystem::path>& roots, const QString& symbol, Tint tint,
                         CleanupRisk risk, ItemOptions options);
QString displayPath(const std::filesystem::path& url);
std::optional<QDateTime> modificationDate(const std::filesystem::path& url);
QString relativeDate(const std::optional<QDateTime>& date);
QString symbol(const std::filesystem::path& url);

} // namespace CleanerService
