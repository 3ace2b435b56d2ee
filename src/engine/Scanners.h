#pragma once

#include "engine/Measuring.h"
#include "engine/Models.h"

#include <QSet>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

// The scanners that the scan driver runs, one stage each. Those marked "throws" throw
// platform::CancellationError when the current task is cancelled; the others never throw.
namespace CleanerService {

std::vector<CleanupItem> systemJunkItems(); // throws
std::vector<std::filesystem::path> downloadResidualFiles();
std::vector<ScannedPath> largeFiles(int limit);                  // throws
std::vector<CleanupItem> largeFileItems(bool selectedByDefault); // throws
std::vector<CleanupItem> privacyItems();
// What `ps` lists: each process's name (the last component of its command) and, where the command is an
// absolute path, that path standardized, as the OS's bytes.
struct RunningProcesses
{
    QSet<QString> names;
    std::vector<std::string> executables;
};
RunningProcesses runningProcesses();
QSet<QString> runningProcessNames();
std::vector<CleanupItem> applicationItems(); // throws
std::vector<CleanupItem> performanceItems();
MemorySnapshot memorySnapshot();
std::vector<MemoryApp> memoryApps();
std::vector<CleanupItem> memoryItems(const MemorySnapshot& snapshot);
std::vector<CleanupItem> trashItems();
std::vector<StartupItem> startupItems();
std::vector<PermissionHint> permissionHints();

} // namespace CleanerService
