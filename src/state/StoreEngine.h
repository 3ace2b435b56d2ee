#pragma once

#include "engine/Models.h"

#include <functional>
#include <vector>

// The engine calls the store makes. The store copies the one it needs into each background task, so a
// task never reaches back into the store for it.
struct StoreEngine
{
    using Progress = std::function<void(const ScanProgressUpdate&)>;

    // Runs on a background thread; throws platform::CancellationError once its task is cancelled.
    std::function<ScanSnapshot(CleanerModule, const Progress&)> scan;
    std::function<CleanupReport(const std::vector<CleanupItem>&)> clean;
    std::function<StartupActionResult(const StartupItem&)> disableStartupItem;
    std::function<StartupActionResult(const StartupItem&)> enableStartupItem;
    // Called on the GUI thread.
    std::function<std::vector<PermissionHint>()> permissionHints;
    // Runs on a background thread: asks the application's processes to quit and tells the outcome.
    std::function<QString(const MemoryApp&)> quitApplication;
};

// The real engine's functions.
StoreEngine defaultStoreEngine();
