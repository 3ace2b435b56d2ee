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

namespace {

// The bytes of the targets the cover was made over, target i as targetAt(i) gives it, each path once: a
// path inside another, or named again, is already counted with the first.
template <class TargetAt> int64_t distinctBytesOf(const PathCover& cover, const TargetAt& targetAt)
{
    int64_t sum = 0;
    for (size_t i = 0; i < cover.size(); ++i) {
        if (!cover.isCovered(i))
            sum += std::max<int64_t>(targetAt(i).bytes, 0);
    }
    return sum;
}

} // namespace

int64_t distinctBytes(std::vector<const CleanupTarget*> targets)
{
    return distinctBytesOf(targetCover(targets),
                           [&targets](size_t i) -> const CleanupTarget& { return *targets[i]; });
}

int64_t cleanableBytes(const std::vector<CleanupItem>& items, const ItemTest& admits)
{
    // The counted items' targets are read where they lie, one run per item: neither a pointer to each
    // nor a view of each path is held beside a big Trash's targets.
    std::vector<const TargetList*> runs;
    std::vector<size_t> starts; // where each run begins among all the counted targets
    size_t count = 0;
    for (const auto& item : items) {
        if (!item.isCleanable || item.module == CleanerModule::memoryOptimization ||
            (admits && !admits(item)) || item.targets.empty())
            continue;
        runs.push_back(&item.targets);
        starts.push_back(count);
        count += item.targets.size();
    }
    const auto targetAt = [&runs, &starts](size_t i) -> const CleanupTarget& {
        const auto run = size_t(std::upper_bound(starts.begin(), starts.end(), i) - starts.begin()) - 1;
        return (*runs[run])[i - starts[run]];
    };
    return distinctBytesOf(
        PathCover::ofInPlace(
            count, [&targetAt](size_t i) -> const std::string& { return targetAt(i).url.native(); }),
        targetAt);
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
