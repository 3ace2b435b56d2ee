#include "ui/main_window/PanelParts.h"

#include "ui/main_window/PanelContext.h"

#include <QWidget>

namespace {
// An empty widget of a plausible size where the real one is not built yet.
QWidget* standIn(const char* name, int height, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setMinimumHeight(height);
    return widget;
}
} // namespace

namespace PanelParts {

QWidget* cleanupList(PanelContext&, const QString&, QWidget* parent)
{
    return standIn("cleanupList", 200, parent);
}
QWidget* appUninstallerList(PanelContext&, QWidget* parent)
{
    return standIn("appUninstallerList", 200, parent);
}
QWidget* fileCandidates(PanelContext&, QWidget* parent)
{
    return standIn("fileCandidates", 160, parent);
}
QWidget* largeFileBrowser(PanelContext&, QWidget* parent)
{
    return standIn("largeFileBrowser", 200, parent);
}
QWidget* memoryPanel(PanelContext&, QWidget* parent)
{
    return standIn("memoryPanel", 200, parent);
}
QWidget* loginItemsPanel(PanelContext&, QWidget* parent)
{
    return standIn("loginItemsPanel", 200, parent);
}
QWidget* startupSummary(PanelContext&, QWidget* parent)
{
    return standIn("startupSummary", 160, parent);
}

QWidget* statusPill(const QString&, const QString&, Tint, const QString&, QWidget* parent)
{
    return standIn("statusPill", 34, parent);
}

QWidget* metricRow(const QString&, const QString&, double, Tint, QWidget* parent)
{
    return standIn("metricRow", 28, parent);
}

QWidget* permissionWarning(const std::vector<PermissionHint>&, std::function<void()>, QWidget* parent)
{
    return standIn("permissionWarning", 48, parent);
}

QString moduleSymbol(CleanerModule module)
{
    switch (module) {
    case CleanerModule::smartScan:
        return QStringLiteral("sparkles");
    case CleanerModule::systemJunk:
        return QStringLiteral("shippingbox");
    case CleanerModule::largeFiles:
        return QStringLiteral("doc.zipper");
    case CleanerModule::privacy:
        return QStringLiteral("hand.raised");
    case CleanerModule::appUninstaller:
        return QStringLiteral("app.badge");
    case CleanerModule::performance:
        return QStringLiteral("power");
    case CleanerModule::memoryOptimization:
        return QStringLiteral("memorychip");
    case CleanerModule::trash:
        return QStringLiteral("trash");
    }
    return QStringLiteral("sparkles");
}

Tint moduleTint(CleanerModule module)
{
    switch (module) {
    case CleanerModule::smartScan:
        return Tint::cyan;
    case CleanerModule::systemJunk:
        return Tint::teal;
    case CleanerModule::largeFiles:
        return Tint::indigo;
    case CleanerModule::privacy:
        return Tint::pink;
    case CleanerModule::appUninstaller:
        return Tint::orange;
    case CleanerModule::performance:
        return Tint::green;
    case CleanerModule::memoryOptimization:
        return Tint::mint;
    case CleanerModule::trash:
        return Tint::red;
    }
    return Tint::cyan;
}

} // namespace PanelParts
