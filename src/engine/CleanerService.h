#pragma once

#include "engine/Models.h"

#include <functional>

// The engine's entry points for the store. Every function is stateless and synchronous; all but
// permissionHints() run on background threads.
namespace CleanerService {

// Throws platform::CancellationError when the current task is cancelled.
ScanSnapshot scan(CleanerModule module, const std::function<void(const ScanProgressUpdate&)>& progress);
CleanupReport clean(const std::vector<CleanupItem>& items);
StartupActionResult disableStartupItem(const StartupItem& item);
StartupActionResult enableStartupItem(const StartupItem& item);
std::vector<PermissionHint> permissionHints();

} // namespace CleanerService
