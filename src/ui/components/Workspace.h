#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// The one hand-off to the desktop: revealing files, opening folders, links and applications, the file
// manager's icons and the system's settings panes. Everything reaches the desktop through hooks(), which
// tests replace to see what would have been opened.
namespace Workspace {

// Told, possibly on a later turn of the event loop, whether the desktop did what it was asked.
using Answer = std::function<void(bool done)>;

struct Hooks
{
    // Links, documents and applications, handed to the desktop's default handler.
    std::function<bool(const QUrl&)> openUrl;
    // Asks the file manager to show its folder with the file selected.
    std::function<void(const QUrl& file, Answer)> showItem;
    // Asks the file manager to show a folder.
    std::function<void(const QUrl& folder, Answer)> openFolder;
    // Starts a program that runs on its own, as a desktop launcher would (no shell, not waited for).
    std::function<bool(const std::filesystem::path& program)> startProgram;
};
Hooks& hooks();
// The desktop's own implementations.
Hooks systemHooks();

// Announces hand-offs to the file manager that came to nothing, so the window can say so.
class Notices : public QObject
{
    Q_OBJECT
signals:
    void fileManagerUnavailable();
};
Notices& notices();

// The file manager's icon for a file, folder or application.
QIcon fileIcon(const std::filesystem::path& path);
// An application's own picture; null where the desktop offers only its generic folder or file picture,
// so that the caller shows its fallback symbol.
QPixmap applicationIcon(const std::filesystem::path& bundle, int side, qreal devicePixelRatio);

// Shows the file selected in the desktop's file manager, else opens its folder (no existence test first).
void reveal(const std::filesystem::path& file);
// Opens a document or an application bundle with the desktop's default handler.
bool open(const std::filesystem::path& path);
bool openUrl(const QUrl& url);

QUrl fileUrl(const std::filesystem::path& path);

// The user's home folder and the trash folder in it, opened in the file manager.
void openHomeFolder();
void openTrash();

// Settings panes: the routine tries its links in order and stops at the first that the desktop opens; when
// none opens, the settings application itself is asked to open.
const std::vector<QString>& fullDiskAccessLinks();
const std::vector<QString>& loginItemsLinks();
const std::filesystem::path& settingsApplicationPath();
void openFirstSetting(const std::vector<QString>& links);
// Whether this system has the settings panes the links name. Elsewhere a link of theirs reaches no settings
// at all: the desktop's handler of unknown schemes hands it to a web browser.
bool hasSettingsPanes();
// Open the pane through the routine above; false, with nothing started, where the system has no such panes.
bool openFullDiskAccessSettings();
bool openLoginItemsSettings();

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
