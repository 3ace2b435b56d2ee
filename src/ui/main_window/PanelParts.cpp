#include "ui/main_window/PanelParts.h"

#include "ui/components/MetricRow.h"
#include "ui/components/ModuleStyle.h"
#include "ui/components/PermissionInlineWarning.h"
#include "ui/components/StatusPill.h"
#include "ui/main_window/AppUninstallerListPanel.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/FileCandidatesPanel.h"
#include "ui/main_window/LargeFileBrowser.h"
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

QWidget* cleanupList(PanelContext& context, const QString& title, QWidget* parent)
{
    return new CleanupListPanel(context, title, parent);
}

QWidget* appUninstallerList(PanelContext& context, QWidget* parent)
{
    return new AppUninstallerListPanel(context, parent);
}

QWidget* fileCandidates(PanelContext& context, QWidget* parent)
{
    return new FileCandidatesPanel(context, parent);
}

QWidget* largeFileBrowser(PanelContext& context, QWidget* parent)
{
    return new LargeFileBrowser(context, parent);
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

QWidget* statusPill(const QString& title, const QString& value, Tint color, const QString& symbol,
                    QWidget* parent)
{
    return new StatusPill(title, value, color, symbol, parent);
}

QWidget* metricRow(const QString& title, const QString& value, double level, Tint color, QWidget* parent)
{
    return new MetricRow(title, value, level, color, parent);
}

QWidget* permissionWarning(const std::vector<PermissionHint>& limitations,
                           std::function<void()> onOpenSettings, QWidget* parent)
{
    return new PermissionInlineWarning(limitations, std::move(onOpenSettings), parent);
}

QString moduleSymbol(CleanerModule module)
{
    return symbol(module);
}

Tint moduleTint(CleanerModule module)
{
    return tint(module);
}

} // namespace PanelParts
