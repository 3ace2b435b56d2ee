#include "ui/components/Workspace.h"

#include "platform/DirectoryWalker.h"
#include "platform/Services.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#ifndef Q_OS_MACOS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#endif

namespace Workspace {
namespace {

#ifndef Q_OS_MACOS
// The freedesktop file manager interface; every common Linux file manager implements it.
void showItemThroughFileManager(const QUrl& file, Answer answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(file.toEncoded())} << QString();
    // Asynchronous, since starting the file manager may take a while; a bus without the service answers
    // at once with an error.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         answer(!finished->isError());
                         finished->deleteLater();
                     });
}

constexpr qint64 xdgOpenAnswersWithinMs = 5000;

// xdg-open in place of QDesktopServices, whose answer says only that a launcher started: whether the
// folder opened shows in xdg-open's exit status. It may run the file manager in the foreground, so it is
// started detached and not waited for, and quitting does not end a file manager it started.
void openFolderThroughXdgOpen(const QUrl& folder, Answer answer)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        answer(false);
        return;
    }
    auto shared = std::make_shared<Answer>(std::move(answer));
    QElapsedTimer running;
    running.start();
    const bool started = platform::startDetachedProcess(
        QFile::encodeName(xdgOpen).toStdString(), {folder.toEncoded().toStdString()},
        [shared, running](int status) {
            // A file manager that xdg-open ran in the foreground for a while did open; how it ended later
            // says nothing about that.
            const bool opened = running.hasExpired(xdgOpenAnswersWithinMs) || status == 0;
            // Answered on the thread of the notices, the GUI's, which outlives every window.
            QMetaObject::invokeMethod(
                &notices(), [shared, opened] { (*shared)(opened); }, Qt::QueuedConnection);
        });
    if (!started)
        (*shared)(false);
}
#endif

void openFolderOrSay(const std::filesystem::path& folder)
{
    hooks().openFolder(fileUrl(folder), [](bool opened) {
        if (!opened)
            emit notices().fileManagerUnavailable();
    });
}

} // namespace

Hooks systemHooks()
{
    Hooks result;
    result.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
#ifdef Q_OS_MACOS
    result.showItem = [](const QUrl&, Answer answer) { answer(false); };
    result.openFolder = [](const QUrl& folder, Answer answer) { answer(QDesktopServices::openUrl(folder)); };
#else
    result.showItem = showItemThroughFileManager;
    result.openFolder = openFolderThroughXdgOpen;
#endif
    result.startProgram = [](const std::filesystem::path& program) {
        return platform::startDetachedProcess(program.native(), {});
    };
    return result;
}

Hooks& hooks()
{
    static Hooks instance = systemHooks();
    return instance;
}

Notices& notices()
{
    static auto* instance = new Notices;
    return *instance;
}

QIcon fileIcon(const std::filesystem::path& path)
{
    const QFileIconProvider provider;
    const QIcon icon = provider.icon(QFileInfo(QFile::decodeName(path.c_str())));
    // Without an icon theme, or for a path that is gone, the provider may have nothing: a generic picture
    // stands in, as the file manager would show one.
    return icon.isNull() ? provider.icon(QAbstractFileIconProvider::File) : icon;
}

QPixmap applicationIcon(const std::filesystem::path& bundle, int side, qreal devicePixelRatio)
{
    const QIcon icon = fileIcon(bundle);
    if (icon.isNull())
        return {};
    const QPixmap picture = icon.pixmap(QSize(side, side), devicePixelRatio);
    // Where the desktop knows no application icon it answers with the picture of any folder (a bundle is
    // one) or file; that is no icon of the application's own.
    const QFileIconProvider provider;
    for (auto generic : {QAbstractFileIconProvider::Folder, QAbstractFileIconProvider::File}) {
        const QIcon standard = provider.icon(generic);
        if (!standard.isNull() &&
            standard.pixmap(QSize(side, side), devicePixelRatio).toImage() == picture.toImage())
            return {};
    }
    return picture;
}

QUrl fileUrl(const std::filesystem::path& path)
{
    // QUrl keeps the path's bytes percent-encoded, so a name that is not UTF-8 still opens.
    return QUrl::fromEncoded("file://" + QByteArray(path.c_str()).toPercentEncoding("/"));
}

void reveal(const std::filesystem::path& file)
{
    const auto folder = file.has_parent_path() ? file.parent_path() : file;
    hooks().showItem(fileUrl(file), [folder](bool shown) {
        if (!shown)
            openFolderOrSay(folder);
    });
}

bool open(const std::filesystem::path& path)
{
    return hooks().openUrl(fileUrl(path));
}
bool openUrl(const QUrl& url)
{
    return hooks().openUrl(url);
}

void openHomeFolder()
{
    openFolderOrSay(platform::services().homeDirectory());
}

void openTrash()
{
    openFolderOrSay(platform::services().homeDirectory() / ".Trash");
}

const std::vector<QString>& fullDiskAccessLinks()
{
    static const std::vector<QString> links{
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"),
        QStringLiteral(
            "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_AllFiles"),
    };
    return links;
}

const std::vector<QString>& loginItemsLinks()
{
    static const std::vector<QString> links{
        QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension"),
        QStringLiteral("x-apple.systempreferences:com.apple.preferences.users?LoginItems"),
    };
    return links;
}

const std::filesystem::path& settingsApplicationPath()
{
    static const std::filesystem::path path("/System/Applications/System Settings.app");
    return path;
}

void openFirstSetting(const std::vector<QString>& links)
{
    for (const QString& link : links) {
        const QUrl url(link, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        if (openUrl(url))
            return;
    }
    open(settingsApplicationPath());
}

bool hasSettingsPanes()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

bool openFullDiskAccessSettings()
{
    if (!hasSettingsPanes())
        return false;
    openFirstSetting(fullDiskAccessLinks());
    return true;
}
bool openLoginItemsSettings()
{
    if (!hasSettingsPanes())
        return false;
    openFirstSetting(loginItemsLinks());
    return true;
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

} // namespace Workspace
