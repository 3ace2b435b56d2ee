#include "ui/main_window/PanelParts.h"

#include "engine/Localization.h"
#include "ui/components/MetricRow.h"
#include "ui/components/ModuleStyle.h"
#include "ui/components/PermissionInlineWarning.h"
#include "ui/components/StatusPill.h"
#include "ui/components/Theme.h"
#include "ui/main_window/AppUninstallerListPanel.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/FileCandidatesPanel.h"
#include "ui/main_window/LargeFileBrowser.h"
#include "ui/main_window/LoginItemsPanel.h"
#include "ui/main_window/LoginItemsSummaryPanel.h"
#include "ui/main_window/MemoryPanel.h"
#include "ui/main_window/PanelContext.h"

#include <QHBoxLayout>
#include <QPushButton>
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

QWidget* memoryPanel(PanelContext& context, QWidget* parent)
{
    return new MemoryPanel(context, parent);
}
QWidget* loginItemsPanel(PanelContext& context, QWidget* parent)
{
    return new LoginItemsPanel(context, parent);
}
QWidget* startupSummary(PanelContext& context, QWidget* parent)
{
    return new LoginItemsSummaryPanel(context, parent);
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

QWidget* memoryAppRow(const MemoryApp& app, std::function<void(const MemoryApp&)> onQuit, QWidget* parent)
{
    QWidget* row = standIn("memoryAppRow", 62, parent);
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(
        Theme::label(app.name + QStringLiteral("  ") + formattedBytes(app.bytes), Theme::font(14)));
    layout->addStretch();
    auto* quit = new QPushButton(L::tr(QStringLiteral("退出应用")), row);
    quit->setObjectName(QStringLiteral("quitButton"));
    QObject::connect(quit, &QPushButton::clicked, row, [app, onQuit] { onQuit(app); });
    layout->addWidget(quit);
    return row;
}

QWidget* startupItemRow(const StartupItem& item, bool isWorking,
                        std::function<void(const StartupItem&, bool enabled)> onSetEnabled, QWidget* parent)
{
    QWidget* row = standIn("startupItemRow", 62, parent);
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(Theme::label(item.name + QStringLiteral("  ") + item.label, Theme::font(14)));
    layout->addStretch();
    auto* change =
        new QPushButton(item.isEnabled ? L::tr(QStringLiteral("禁用")) : L::tr(QStringLiteral("恢复")), row);
    change->setObjectName(QStringLiteral("changeButton"));
    change->setEnabled(!isWorking);
    QObject::connect(change, &QPushButton::clicked, row,
                     [item, onSetEnabled] { onSetEnabled(item, !item.isEnabled); });
    layout->addWidget(change);
    return row;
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
