#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>
#include <array>
#include <filesystem>
#include <functional>

// Hand-offs to the desktop: revealing files, opening folders, links and applications. Tests replace the
// hooks to see what would have been opened.
namespace Workspace {

struct Hooks
{
    std::function<bool(const QUrl&)> openUrl;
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
// Opens the first of those that exists; does nothing when none does.
void openActivityMonitor();

} // namespace Workspace
