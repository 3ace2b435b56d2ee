#include "engine/DiskFigures.h"

#include "engine/ScanRules.h"

#include <algorithm>
#include <string>

namespace CleanerService {
namespace {

struct PathBytes
{
    std::string path;
    int64_t bytes;
};

// Path order in which a folder's descendants follow it without a gap: the separator sorts before every
// other byte, so "a/b" < "a/b/c" < "a/b c".
bool comesBefore(const std::string& a, const std::string& b)
{
    const auto rank = [](char c) { return c == '/' ? 0 : int(static_cast<unsigned char>(c)) + 1; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&rank](char x, char y) { return rank(x) < rank(y); });
}

bool equalsOrLiesInside(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return path.empty();
    if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

} // namespace

std::string comparablePath(const std::filesystem::path& url)
{
    return detail::standardizedPath(url);
}

int64_t distinctBytes(std::vector<const CleanupTarget*> targets)
{
    std::vector<PathBytes> paths;
    paths.reserve(targets.size());
    for (const CleanupTarget* target : targets)
        paths.push_back({comparablePath(target->url), target->bytes});
    // Stable, so that of two equal paths the one given first is counted.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const PathBytes& a, const PathBytes& b) { return comesBefore(a.path, b.path); });

    int64_t sum = 0;
    const std::string* outer = nullptr;
    for (const auto& entry : paths) {
        if (outer && equalsOrLiesInside(entry.path, *outer))
            continue;
        outer = &entry.path;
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
