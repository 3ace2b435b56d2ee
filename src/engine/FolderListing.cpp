#include "engine/ScanRules.h"
#include "platform/DirectoryWalker.h"
#include "platform/RealPaths.h"

namespace CleanerService {

std::vector<std::filesystem::path> detail::visibleEntries(const std::filesystem::path& folder)
{
    // A linked folder is listed where it leads, so that its entries lie in real folders.
    const auto real = platform::resolvedFolder(folder);
    if (!real)
        return {};
    std::vector<std::filesystem::path> paths;
    if (auto listed = platform::listPaths(*real)) {
        paths.reserve(listed->size());
        for (auto& path : *listed)
            paths.emplace_back(std::move(path));
    }
    return paths;
}

} // namespace CleanerService
