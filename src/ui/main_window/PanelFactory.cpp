/*
 * Turns each request of the window frame into one concrete widget or dialog and returns it as a
 * plain QWidget or QDialog pointer, so callers need none of the panel headers. The functions keep
 * no state: what a panel needs comes in through the context or the arguments, and the parent
 * passed in is handed on to the new object.
 */
#include "ui/main_window/PanelFactory.h"

#include "state/CleanerStore.h"
#include "ui/components/CleanupDetailSheet.h"
#include "ui/components/CleanupResultSheet.h"
#include "ui/components/Sidebar.h"
#include "ui/main_window/HealthPanel.h"
#include "ui/main_window/ModuleBody.h"
#include "ui/main_window/ModuleHeader.h"
#include "ui/main_window/ModuleSummary.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelParts.h"
#include "ui/main_window/PermissionPanel.h"
#include "ui/main_window/SmartScanHeader.h"
#include "ui/main_window/StorageOverview.h"
#include "ui/main_window/WindowState.h"

#include <QDialog>

namespace PanelFactory {

QWidget* sidebar(Binding<CleanerModule> selectedModule, LanguageManager& languageManager, QWidget* parent)
{
    return new Sidebar(std::move(selectedModule), languageManager, parent);
}

void refreshSidebar(QWidget* sidebar)
{
    // The frame holds the sidebar only as a QWidget. The cast yields null for a null pointer or
    // another kind of widget, and the call then does nothing.
    if (auto* shown = qobject_cast<Sidebar*>(sidebar))
        shown->refresh();
}

QWidget* smartScanHeader(PanelContext& context, QWidget* parent)
{
    return new SmartScanHeader(context, parent);
}
QWidget* moduleHeader(PanelContext& context, QWidget* parent)
{
    return new ModuleHeader(context, parent);
}
QWidget* storageOverview(PanelContext& context, QWidget* parent)
{
    return new StorageOverview(context, parent);
}
QWidget* healthPanel(PanelContext& context, QWidget* parent)
{
    return new HealthPanel(context, parent);
}
QWidget* permissionPanel(PanelContext& context, QWidget* parent)
{
    return new PermissionPanel(context, parent);
}
QWidget* moduleSummary(PanelContext& context, QWidget* parent)
{
    return new ModuleSummary(context, parent);
}
QWidget* moduleBody(PanelContext& context, QWidget* parent)
{
    return new ModuleBody(context, parent);
}

QDialog* detailSheet(PanelContext& context, QWidget* parent)
{
    // The module is read when the sheet is made, so the sheet gets the selection of that moment
    // rather than the window state itself.
    return new CleanupDetailSheet(context.store, context.state.selectedModule(), parent);
}

QDialog* resultSheet(const CleanupReport& report, CleanerModule module, std::function<void()> onRescan,
                     std::function<void()> onOpenTrash, QWidget* parent)
{
    // Both callbacks were taken by value, so they can be moved on without another copy.
    return new CleanupResultSheet(report, module, std::move(onRescan), std::move(onOpenTrash), parent);
}

} // namespace PanelFactory
