/*
 * Gives the engine's enumerations their text names and works out the figures and messages the
 * model records report. Names are written by the rawValue overloads, and reading one back searches
 * the matching list of values through those same overloads, so the two directions cannot drift
 * apart. Module names and texts come from the module table, while risks and filters spell theirs
 * out here. The item, memory and report methods compute from their own fields at each call and
 * cache nothing.
 */
#include "engine/Models.h"

#include "engine/Localization.h"
#include "engine/ModuleTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Linear search that compares raw with each value's rawValue; a text matching none, such as "Safe"
// for "safe", gives nullopt.
template <typename E, std::size_t N> std::optional<E> fromRaw(const std::array<E, N>& all, const QString& raw)
{
    for (E value : all) {
        if (Enums::rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}
} // namespace

namespace Enums {
const std::array<CleanerModule, 8>& allModules()
{
    // Static storage keeps the returned reference valid after the call. A module left out of this
    // list could not be found by moduleFromRaw.
    static constexpr std::array<CleanerModule, 8> all{
        CleanerModule::smartScan,          CleanerModule::systemJunk,
        CleanerModule::largeFiles,         CleanerModule::privacy,
        CleanerModule::appUninstaller,     CleanerModule::performance,
        CleanerModule::memoryOptimization, CleanerModule::trash};
    return all;
}

const std::array<CleanupRisk, 4>& allRisks()
{
    static constexpr std::array<CleanupRisk, 4> all{CleanupRisk::safe, CleanupRisk::cautious,
                                                    CleanupRisk::high, CleanupRisk::previewOnly};
    return all;
}

const std::array<CleanupFilter, 3>& allFilters()
{
    static constexpr std::array<CleanupFilter, 3> all{CleanupFilter::all, CleanupFilter::recommended,
                                                      CleanupFilter::selected};
    return all;
}

QString rawValue(CleanerModule module)
{
    return QString::fromLatin1(moduleRow(module).raw);
}

QString rawValue(CleanupRisk risk)
{
    switch (risk) {
    case CleanupRisk::safe:
        return QStringLiteral("safe");
    case CleanupRisk::cautious:
        return QStringLiteral("cautious");
    case CleanupRisk::high:
        return QStringLiteral("high");
    case CleanupRisk::previewOnly:
        return QStringLiteral("previewOnly");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {};
}

QString rawValue(CleanupFilter filter)
{
    switch (filter) {
    case CleanupFilter::all:
        return QStringLiteral("all");
    case CleanupFilter::recommended:
        return QStringLiteral("recommended");
    case CleanupFilter::selected:
        return QStringLiteral("selected");
    }
    return {};
}

std::optional<CleanerModule> moduleFromRaw(const QString& raw)
{
    return fromRaw(allModules(), raw);
}
std::optional<CleanupRisk> riskFromRaw(const QString& raw)
{
    return fromRaw(allRisks(), raw);
}
std::optional<CleanupFilter> filterFromRaw(const QString& raw)
{
    return fromRaw(allFilters(), raw);
}
} // namespace Enums

QString title(CleanerModule module)
{
    return L::tr(moduleRow(module).title);
}

QString subtitle(CleanerModule module)
{
    return L::tr(moduleRow(module).subtitle);
}

// Goes by the target flags alone, in target order; isSelected and isCleanable are not consulted,
// unlike in the two sums below.
std::vector<CleanupTarget> CleanupItem::selectedTargets() const
{
    std::vector<CleanupTarget> result;
    for (size_t t = 0; t < targets.size(); ++t) {
        if (targets.isSelected(t))
            result.push_back(targets[t]);
    }
    return result;
}

bool CleanupItem::hasSelectedTarget() const
{
    return targets.anySelected();
}

int64_t CleanupItem::selectedBytes() const
{
    if (!isSelected || !isCleanable)
        return 0;
    int64_t sum = 0;
    for (size_t t = 0; t < targets.size(); ++t) {
        if (targets.isSelected(t))
            sum += targets[t].bytes;
    }
    return sum;
}

int64_t CleanupItem::selectedFiles() const
{
    if (!isSelected || !isCleanable)
        return 0;
    int64_t sum = 0;
    for (size_t t = 0; t < targets.size(); ++t) {
        // A target counts as at least one file: selected targets with 0 and 5 files give 6.
        if (targets.isSelected(t))
            sum += std::max<int64_t>(targets[t].files, 1);
    }
    return sum;
}

double MemorySnapshot::usedShare() const
{
    // Free memory above the total gives 0 rather than a negative share.
    const double used = std::max<double>(double(totalBytes) - double(freeBytes), 0.0);
    return used / double(totalBytes);
}

int MemorySnapshot::usagePercent() const
{
    if (totalBytes < 1)
        return 0;
    // The cap matters when freeBytes is negative, which puts the share above 1. A total of 16 with
    // 4 free gives 75.
    return int(std::round(std::min(usedShare(), 1.0) * 100.0));
}

QString MemorySnapshot::pressureTitle() const
{
    if (totalBytes < 1)
        return L::tr("良好");
    // The unrounded share decides, and each bound belongs to the higher level: 0.858 is displayed
    // as 86 percent yet still gets the middle title.
    const double share = usedShare();
    if (share < 0.7)
        return L::tr("良好");
    if (share < 0.86)
        return L::tr("偏高");
    return L::tr("紧张");
}

QString CleanupReport::message() const
{
    const QString freed = formattedBytes(freedBytes);
    // The arguments follow the order of the placeholders, so a changed text must keep that order.
    if (failedCount != 0)
        return L::tr("已处理 %d 项，%d 项失败，预计释放 %@。", {removedCount, failedCount, freed});
    return L::tr("已处理 %d 项，预计释放 %@。", {removedCount, freed});
}
