#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>

// Hand-offs to the desktop: revealing files, opening folders, links and applications. Tests replace the
// hooks to see what would have been opened.
namespace Workspace {

struct Hooks
{
    std::function<bool(const QUrl&)> openUrl;
    // Starts a program that runs on its own, as a desktop launcher would (no shell, not waited for).
    std::function<bool(const std::filesystem::path& program)> startProgram;
};
Hooks& hooks();

// The file manager's icon for a file, folder or application.
QIcon fileIcon(const std::filesystem::path& path);

// Shows the file in the desktop's file manager (its folder is opened; no existence test first).
void reveal(const std::filesystem::path& file);
// Opens a folder, a document or an application bundle with the desktop's default handler.
bool open(const std::filesystem::path& path);
bool openUrl(const QUrl& url);

QUrl fileUrl(const std::filesystem::path& path);

// The user's home folder and the trash folder in it, opened in the file manager.
void openHomeFolder();
void openTrash();

// Where the activity monitor may be installed, tried in this order.
const std::array<std::filesystem::path, 2>& activityMonitorPaths();
// The desktop's own system monitors that stand in where there is no activity monitor, in this order.
const std::array<const char*, 3>& systemMonitorNames();
// The first of those installed, found on PATH or in /usr/bin.
std::optional<std::filesystem::path> installedSystemMonitor();
// Opens the first activity monitor that exists, else starts the installed system monitor; does nothing
// when there is neither.
void openActivityMonitor();

} // namespace Workspace
