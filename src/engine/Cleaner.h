#pragma once

#include <QString>
#include <optional>
#include <string>

// The memory release behind the memory item of a clean.
namespace CleanerService {

struct MemoryReleaseResult
{
    bool succeeded;
    QString message; // already translated
};

// Runs purge, asking for administrator rights when the plain run is not permitted.
MemoryReleaseResult optimizeMemory();
// The first executable of the fixed purge paths, else the helper built with this program that stands in
// for it.
std::optional<std::string> purgeExecutablePath();

} // namespace CleanerService
