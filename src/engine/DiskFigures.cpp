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

namespace {

struct PathBytes
{
    std::string key;
    int64_t bytes;
};

// The path with its separators turned into NUL, which no file name holds: plain byte order then puts a
// folder's descendants right after it, before any sibling whose name merely begins with the folder's
// ("a/b" < "a/b/c" < "a/b c").
std::string sortKey(const std::filesystem::path& url)
{
    std::string key = comparablePath(url);
    std::replace(key.begin(), key.end(), '/', '\0');
    return key;
}

bool equalsOrLiesInside(const std::string& key, const std::string& folder)
{
    if (folder.empty())
        return key.empty();
    if (key.size() < folder.size() || key.compare(0, folder.size(), folder) != 0)
        return false;
    // The root's key is one separator already.
    return key.size() == folder.size() || folder.back() == '\0' || key[folder.size()] == '\0';
}

} // namespace

int64_t distinctBytes(std::vector<const CleanupTarget*> targets)
{
    std::vector<PathBytes> paths;
    paths.reserve(targets.size());
    for (const CleanupTarget* target : targets)
        paths.push_back({sortKey(target->url), target->bytes});
    // Stable, so that of two equal paths the one given first is counted.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const PathBytes& a, const PathBytes& b) { return a.key < b.key; });

    int64_t sum = 0;
    const std::string* outer = nullptr;
    for (const auto& entry : paths) {
        if (outer && equalsOrLiesInside(entry.key, *outer))
            continue;
        outer = &entry.key;
        sum += std::max<int64_t>(entry.bytes, 0);
    }
    return sum;
}

int64_t cleanableBytes(const std::vector<CleanupItem>& items)
{
    std::vector<const CleanupTarget*> targets;
    for (const auto& item : items) {
        if (!item.isCleanable || item.module == CleanerModule::memoryOptimization)
            continue;
        for (const auto& target : item.targets)
            targets.push_back(&target);
    }
    return distinctBytes(std::move(targets));
}

int64_t selectedBytes(const std::vector<CleanupItem>& items)
{
    std::vector<const CleanupTarget*> targets;
    int64_t memory = 0;
    for (const auto& item : items) {
        if (!item.isSelected || !item.isCleanable)
            continue;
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

} // namespace CleanerService
