#include "ui/components/Workspace.h"

#include "platform/DirectoryWalker.h"
#include "platform/Services.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>

namespace Workspace {

Hooks& hooks()
{
    static Hooks instance{[](const QUrl& url) { return QDesktopServices::openUrl(url); },
                          [](const std::filesystem::path& program) {
                              return platform::startDetachedProcess(program.native(), {});
                          }};
    return instance;
}

QIcon fileIcon(const std::filesystem::path& path)
{
    const QFileIconProvider provider;
    const QIcon icon = provider.icon(QFileInfo(QFile::decodeName(path.c_str())));
    // Without an icon theme, or for a path that is gone, the provider may have nothing: a generic picture
    // stands in, as the file manager would show one.
    return icon.isNull() ? provider.icon(QAbstractFileIconProvider::File) : icon;
}

QUrl fileUrl(const std::filesystem::path& path)
{
    // QUrl keeps the path's bytes percent-encoded, so a name that is not UTF-8 still opens.
    return QUrl::fromEncoded("file://" + QByteArray(path.c_str()).toPercentEncoding("/"));
}

void reveal(const std::filesystem::path& file)
{
    const auto folder = file.has_parent_path() ? file.parent_path() : file;
    hooks().openUrl(fileUrl(folder));
}

bool open(const std::filesystem::path& path)
{
    return hooks().openUrl(fileUrl(path));
}
bool openUrl(const QUrl& url)
{
    return hooks().openUrl(url);
}

const std::array<std::filesystem::path, 2>& activityMonitorPaths()
{
    static const std::array<std::filesystem::path, 2> paths{
        "/System/Applications/Utilities/Activity Monitor.app",
        "/Applications/Utilities/Activity Monitor.app"};
    return paths;
}

const std::array<const char*, 3>& systemMonitorNames()
{
    static const std::array<const char*, 3> names{"gnome-system-monitor", "plasma-systemmonitor",
                                                  "xfce4-taskmanager"};
    return names;
}

std::optional<std::filesystem::path> installedSystemMonitor()
{
    for (const char* name : systemMonitorNames()) {
        QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/bin")});
        if (!found.isEmpty())
            return std::filesystem::path(QFile::encodeName(found).toStdString());
    }
    return std::nullopt;
}

void openActivityMonitor()
{
    for (const auto& path : activityMonitorPaths()) {
        if (platform::pathExists(path)) {
            open(path);
            return;
        }
    }
    if (const auto monitor = installedSystemMonitor())
        hooks().startProgram(*monitor);
}

void openHomeFolder()
{
    open(platform::services().homeDirectory());
}

void openTrash()
{
    open(platform::services().homeDirectory() / ".Trash");
}

} // namespace Workspace
