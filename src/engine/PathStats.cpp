#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/DirectoryWalker.h"

namespace CleanerService {

std::vector<PathStats> detail::sumsOf(const std::vector<std::optional<platform::EntryStatus>>& statuses,
                                      const std::function<std::string(size_t)>& folderOf,
                                      const std::function<void(int64_t entry)>& probe)
{
    std::vector<PathStats> results(statuses.size());
    std::vector<std::filesystem::path> folders; // the roots of the one walk, in the order of urls
    std::vector<size_t> slotOf;                 // which result each walked root fills
    std::vector<char> trashRules;
    for (size_t i = 0; i < statuses.size(); ++i) {
        const auto& status = statuses[i];
        if (!status)
            continue;
        if (status->type == platform::EntryType::regular)
            results[i] = {status->allocatedBytes, 1};
        if (status->type != platform::EntryType::directory)
            continue;
        std::string standardized = folderOf(i);
        trashRules.push_back(!detail::liesInTrash(standardized));
        folders.emplace_back(std::move(standardized));
        slotOf.push_back(i);
    }
    if (folders.empty())
        return results;

    // Sums per worker thread and root, added up after the walk: integers, so the order of adding
    // does not matter and the totals equal a single thread's. Each thread's row starts a cache line
    // away from the next, so threads do not write into one line.
    const size_t stride = folders.size() + 64 / sizeof(PathStats);
    std::vector<PathStats> sums(size_t(platform::walkWorkers()) * stride);
    int64_t entries = 0;
    platform::WalkOptions options;
    options.threads = probe ? 1 : 0; // a probe counts entries in the one sequential order
    platform::walkTrees(folders, options, [&](const platform::WalkEntry& entry) {
        if (probe)
            probe(++entries);
        if (detail::skipsDuringDeepScan(detail::walkedPathToTest(entry), entry.name,
                                        trashRules[size_t(entry.root)]))
            return platform::WalkAction::skipDescendants;
        if (entry.type == platform::EntryType::regular && entry.status) {
            PathStats& sum = sums[size_t(entry.worker) * stride + size_t(entry.root)];
            sum.bytes += entry.status->allocatedBytes;
            sum.files += 1;
        }
        return platform::WalkAction::proceed;
    });
    for (size_t worker = 0; worker < sums.size() / stride; ++worker) {
        for (size_t root = 0; root < folders.size(); ++root) {
            results[slotOf[root]].bytes += sums[worker * stride + root].bytes;
            results[slotOf[root]].files += sums[worker * stride + root].files;
        }
    }
    return results;
}

std::vector<PathStats> detail::statsOfAll(const std::vector<std::filesystem::path>& urls,
                                          const std::function<void(int64_t entry)>& probe)
{
    std::vector<std::optional<platform::EntryStatus>> statuses(urls.size());
    for (size_t i = 0; i < urls.size(); ++i) {
        if (platform::pathExists(urls[i]))
            statuses[i] = platform::entryStatus(urls[i]);
    }
    return detail::sumsOf(
        statuses, [&urls](size_t i) { return detail::standardizedPath(urls[i]); }, probe);
}

PathStats detail::statsProbed(const std::filesystem::path& url,
                              const std::function<void(int64_t entry)>& probe)
{
    return statsOfAll({url}, probe).front();
}

PathStats stats(const std::filesystem::path& url)
{
    return detail::statsOfAll({url}, {}).front();
}

std::vector<PathStats> stats(const std::vector<std::filesystem::path>& urls)
{
    return detail::statsOfAll(urls, {});
}

} // namespace CleanerService
