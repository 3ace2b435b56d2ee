#include "ui/main_window/PanelParts.h"

#include "state/CleanerStore.h"
#include "ui/components/MetricRow.h"
#include "ui/components/ModuleStyle.h"
#include "ui/components/PermissionInlineWarning.h"
#include "ui/components/StartupItemRow.h"
#include "ui/components/StatusPill.h"
#include "ui/main_window/AppUninstallerListPanel.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/FileCandidatesPanel.h"
#include "ui/main_window/LargeFileBrowser.h"
#include "ui/main_window/LiveSection.h"
#include "ui/main_window/LoginItemsPanel.h"
#include "ui/main_window/LoginItemsSummaryPanel.h"
#include "ui/main_window/MemoryPanel.h"
#include "ui/main_window/PanelContext.h"

#include <QWidget>

namespace PanelParts {

LiveSection* live(const CleanerStore& store, std::initializer_list<StoreSignal> watched,
                  std::function<QWidget*(QWidget* parent)> make, QWidget* parent)
{
    auto* section = new LiveSection(std::move(make), parent);
    for (StoreSignal signal : watched)
        section->watch(&store, signal);
    return section;
}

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
    return live(
        context.store, {&CleanerStore::resultsChanged, &CleanerStore::isScanningChanged},
        [&context](QWidget* parent) { return new FileCandidatesPanel(context, parent); }, parent);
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
    return live(
        context.store, {&CleanerStore::resultsChanged, &CleanerStore::statusMessageChanged},
        [&context](QWidget* parent) { return new LoginItemsSummaryPanel(context, parent); }, parent);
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

QWidget* startupItemRow(const StartupItem& item, bool isWorking,
                        std::function<void(const StartupItem&, bool enabled)> onSetEnabled, QWidget* parent)
{
    return new StartupItemRow(item, isWorking, std::move(onSetEnabled), parent);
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
