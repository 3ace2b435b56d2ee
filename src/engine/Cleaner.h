#pragma once

#include "engine/Models.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The clean's own parts: the failures it meets and the memory release behind the memory item.
namespace CleanerService {

struct MemoryReleaseResult
{
    bool succeeded;
    QString message; // already translated
};

// The clean, telling each failure in the order of the targets (the report keeps the first five), those of
// a run of removals for good once the run is done: the target's path and the reason, or an empty path and
// the memory release's message.
using FailureListener = std::function<void(const std::filesystem::path& target, const QString& text)>;
CleanupReport clean(const std::vector<CleanupItem>& items, const FailureListener& failed);

// Runs purge, asking for administrator rights when the plain run is not permitted.
MemoryReleaseResult optimizeMemory();
// The first executable of the fixed purge paths, else the helper built with this program that stands in
// for it.
std::optional<std::string> purgeExecutablePath();

} // namespace CleanerService
