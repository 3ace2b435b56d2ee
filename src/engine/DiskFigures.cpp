/*
 * Sums the sizes and counts the paths of cleanup targets so that overlapping ones count once. The
 * item functions first gather pointers to the targets their filters let through, then
 * coveredTargets marks those that repeat or lie inside another gathered one, and the rest are
 * summed or listed.
 */
#include "engine/DiskFigures.h"

#include "engine/ScanRules.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace CleanerService {

std::string comparablePath(const std::filesystem::path& url)
{
    return detail::standardizedPath(url);
}

std::vector<char> coveredTargets(const std::vector<const CleanupTarget*>& targets)
{
    // Most urls are standardized already and are looked at in place.
    std::vector<std::string> rewritten;
    std::vector<std::string_view> keys(targets.size());
    std::vector<size_t> rewrittenAt;
    for (size_t i = 0; i < targets.size(); ++i) {
        const std::string& url = targets[i]->url.native();
        if (detail::isStandardized(url)) {
            keys[i] = url;
        } else {
            rewrittenAt.push_back(i);
            rewritten.push_back(comparablePath(targets[i]->url));
        }
    }
    // Views of the rewritten strings are taken only once that vector has stopped growing: a
    // push_back that reallocates moves the strings, and a view of a short one could dangle.
    for (size_t j = 0; j < rewrittenAt.size(); ++j)
        keys[rewrittenAt[j]] = rewritten[j];
    return detail::coveredPaths(keys, true);
}

int64_t distinctBytes(std::vector<const CleanupTarget*> targets)
{
    // A path inside another, or named again, is already counted with the first.
    const std::vector<char> covered = coveredTargets(targets);
    int64_t sum = 0;
    // With /a at 100 bytes, /a/b at 30 and /a again at 100, only the first is uncovered and the
    // sum is 100. A negative size counts as 0.
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!covered[i])
            sum += std::max<int64_t>(targets[i]->bytes, 0);
    }
    return sum;
}

int64_t cleanableBytes(const std::vector<CleanupItem>& items, const ItemTest& admits)
{
    std::vector<const CleanupTarget*> targets;
    for (const auto& item : items) {
        // An empty admits lets the item through; it is tested first because calling an empty
        // std::function throws.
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
        // The memory estimate skips the path comparison and is added to the disk sum unchanged.
        if (item.module == CleanerModule::memoryOptimization) {
            memory += item.selectedBytes();
            continue;
        }
        for (const auto& target : item.targets) {
            if (target.isSelected)
                targets.push_back(&target);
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
        for (const auto& target : item.targets) {
            if (target.isSelected)
                targets.push_back(&target);
        }
    }
    // Unselected targets are already gone here, so a selected /a/b stays listed when /a is not
    // selected. The returned pointers lead into items and are valid only while its targets stay in
    // place.
    const std::vector<char> covered = coveredTargets(targets);
    std::vector<const CleanupTarget*> distinct;
    distinct.reserve(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!covered[i])
            distinct.push_back(targets[i]);
    }
    return distinct;
}

int64_t selectedPaths(const std::vector<CleanupItem>& items, const ItemTest& admits)
{
    return int64_t(selectedDistinctTargets(items, admits).size());
}

} // namespace CleanerService
