#pragma once

#include "engine/Localization.h"
#include "engine/Models.h"
#include "ui/components/Binding.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;
struct PanelContext;

// One function per place of the window's frame and page, so that the frame does not depend on how each
// panel is made.
namespace PanelFactory {

QWidget* sidebar(Binding<CleanerModule> selectedModule, LanguageManager& languageManager, QWidget* parent);
// Shows the bound module again.
void refreshSidebar(QWidget* sidebar);

QWidget* smartScanHeader(PanelContext& context, QWidget* parent);
QWidget* moduleHeader(PanelContext& context, QWidget* parent);
QWidget* storageOverview(PanelContext& context, QWidget* parent);
QWidget* healthPanel(PanelContext& context, QWidget* parent);
QWidget* permissionPanel(PanelContext& context, QWidget* parent);
QWidget* moduleSummary(PanelContext& context, QWidget* parent);
QWidget* moduleBody(PanelContext& context, QWidget* parent);
// The lists of the page come from PanelParts, which the module bodies use too.

// The two sheets, as window-modal dialogs that the frame opens and closes.
QDialog* detailSheet(PanelContext& context, QWidget* parent);
QDialog* resultSheet(const CleanupReport& report, CleanerModule module, std::function<void()> onRescan,
                     std::function<void()> onOpenTrash, QWidget* parent);

} // namespace PanelFactory
