#include "engine/DiskFigures.h"

#include "engine/ScanRules.h"

#include <algorithm>

namespace CleanerService {

std::string comparablePath(const std::filesystem::path& url)
{
    return detail::standardizedPath(url);
}

PathCover targetCover(const std::vector<const CleanupTarget*>& targets)
{
    return PathCover::of(targets.size(),
                         [&targets](size_t i) -> const std::string& { return targets[i]->url.native(); });
}

int64_t distinctBytes(std::vector<const CleanupTarget*> targets)
{
    // A path inside another, or named again, is already counted with the first.
    const PathCover cover = targetCover(targets);
    int64_t sum = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!cover.isCovered(i))
            sum += std::max<int64_t>(targets[i]->bytes, 0);
    }
    return sum;
}

int64_t cleanableBytes(const std::vector<CleanupItem>& items, const ItemTest& admits)
{
    std::vector<const CleanupTarget*> targets;
    for (const auto& item : items) {
        if (!item.isCleanable || item.module == CleanerModule::memoryOptimization ||
            (admits && !admits(item)))
            continue;
        for (const auto& target : item.targets)
            targets.push_back(&target);
    }
    return distinctBytes(std::move(targets));
}

int64_t selectedBytes(const std::vector<CleanupItem>& items, const ItemTest& admits)
{
    std::vector<const CleanupTarget*> targets;
    int64_t memory = 0;
    for (const auto& item : items) {
        if (!item.isSelected || !item.isCleanable || (admits && !admits(item)))
            continue;
        if (item.module == CleanerModule::memoryOptimization) {
            memory += item.selectedBytes();
            continue;
        }
        for (size_t t = 0; t < item.targets.size(); ++t) {
            if (item.targets.isSelected(t))
                targets.push_back(&item.targets[t]);
        }
    }
    return distinctBytes(std::move(targets)) + memory;
}

std::vector<const CleanupTarget*> selectedDistinctTargets(const std::vector<CleanupItem>& items,
                                                          const ItemTest& admits)
{
    std::vector<const CleanupTarget*> targets;
    for (const auto& item : items) {
        if (!item.isSelected || !item.isCleanable || item.module == CleanerModule::memoryOptimization ||
            (admits && !admits(item)))
            continue;
        for (size_t t = 0; t < item.targets.size(); ++t) {
            if (item.targets.isSelected(t))
                targets.push_back(&item.targets[t]);
        }
    }
    const PathCover cover = targetCover(targets);
    std::vector<const CleanupTarget*> distinct;
    distinct.reserve(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!cover.isCovered(i))
            distinct.push_back(targets[i]);
    }
    return distinct;
}

} // namespace CleanerService
