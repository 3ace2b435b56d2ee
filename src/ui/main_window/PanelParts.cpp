/*
 * Makes the panels and small components of the module pages behind plain functions, most of which
 * just forward their arguments to a constructor. The exception is keepPermissionWarning(), which
 * creates, updates or removes a warning through a pointer that the calling panel owns and passes
 * by reference. The namespace itself holds no state.
 */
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
#include "ui/main_window/LoginItemsPanel.h"
#include "ui/main_window/LoginItemsSummaryPanel.h"
#include "ui/main_window/MemoryPanel.h"
#include "ui/main_window/PanelContext.h"

#include <QBoxLayout>
#include <QWidget>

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

StatusPill* statusPill(const QString& title, const QString& value, Tint color, const QString& symbol,
                       QWidget* parent)
{
    return new StatusPill(title, value, color, symbol, parent);
}

MetricRow* metricRow(const QString& title, const QString& value, double level, Tint color, QWidget* parent)
{
    return new MetricRow(title, value, level, color, parent);
}

PermissionInlineWarning* permissionWarning(const std::vector<PermissionHint>& limitations,
                                           std::function<void()> onOpenSettings, QWidget* parent)
{
    // The vector is passed by reference, while the callback is a copy of the caller's and can be
    // moved on.
    return new PermissionInlineWarning(limitations, std::move(onOpenSettings), parent);
}

void keepPermissionWarning(PermissionInlineWarning*& warning, const std::vector<PermissionHint>& limitations,
                           const std::function<void()>& onOpenSettings, QBoxLayout* layout, int index)
{
    // The pointer itself records the state: null means that no warning is in the layout. The
    // caller must therefore start it at null and leave changing it to this function.
    if (limitations.empty()) {
        // Deleting the widget also takes it out of its parent and layout. On a null pointer this
        // does nothing, so repeated calls without limitations are harmless.
        delete warning;
        // Without this reset the next call with limitations would update a deleted widget.
        warning = nullptr;
    } else if (warning) {
        // Only the limitations are replaced here. The callback and the index count only when a
        // warning is made, so a different callback passed later has no effect on the one shown.
        warning->setLimitations(limitations);
    } else {
        // The parent comes from the layout, so the layout must already be installed on a widget;
        // otherwise the warning would be made without a parent.
        warning = permissionWarning(limitations, onOpenSettings, layout->parentWidget());
        layout->insertWidget(index, warning);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        warning->show();
    }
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
