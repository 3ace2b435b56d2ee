/*
 * Opens a settings pane by trying a list of links in order, with the settings application as the
 * last resort. The public openers differ only in the list they pass to openFirst, so a new pane
 * needs just another list.
 */
#include "ui/main_window/SystemSettings.h"

#include "ui/components/Workspace.h"

#include <QUrl>

namespace SystemSettings {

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
    // Order matters: a later link is tried only when the ones before it are refused.
    static const std::vector<QString> links{
        QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension"),
        QStringLiteral("x-apple.systempreferences:com.apple.preferences.users?LoginItems"),
    };
    return links;
}

const std::filesystem::path& applicationPath()
{
    static const std::filesystem::path path("/System/Applications/System Settings.app");
    return path;
}

void openFirst(const std::vector<QString>& links)
{
    for (const QString& link : links) {
        const QUrl url(link, QUrl::StrictMode);
        // A malformed link or one without a scheme is skipped, and the next still gets its turn.
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        if (Workspace::openUrl(url))
            return;
    }
    // Also reached at once when the list is empty.
    Workspace::open(applicationPath());
}

void openFullDiskAccess()
{
    openFirst(fullDiskAccessLinks());
}
void openLoginItems()
{
    openFirst(loginItemsLinks());
}

} // namespace SystemSettings
