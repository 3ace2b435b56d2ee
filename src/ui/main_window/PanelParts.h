#pragma once

#include "engine/Models.h"

#include <QString>
#include <functional>
#include <vector>

class CleanerStore;
class MetricRow;
class PermissionInlineWarning;
class QBoxLayout;
class StatusPill;
class QWidget;
struct PanelContext;

// Where the module pages take their panels and small components from: one function per place, so that
// each stand-in below is replaced by its real widget in one line.
namespace PanelParts {

// Panels of the pages; each follows the store.
QWidget* cleanupList(PanelContext& context, const QString& title, QWidget* parent);
QWidget* appUninstallerList(PanelContext& context, QWidget* parent);
QWidget* fileCandidates(PanelContext& context, QWidget* parent);
QWidget* largeFileBrowser(PanelContext& context, QWidget* parent);
QWidget* memoryPanel(PanelContext& context, QWidget* parent);
QWidget* loginItemsPanel(PanelContext& context, QWidget* parent);
QWidget* startupSummary(PanelContext& context, QWidget* parent);

// Components.
StatusPill* statusPill(const QString& title, const QString& value, Tint color, const QString& symbol,
                       QWidget* parent);
MetricRow* metricRow(const QString& title, const QString& value, double level, Tint color, QWidget* parent);
PermissionInlineWarning* permissionWarning(const std::vector<PermissionHint>& limitations,
                                           std::function<void()> onOpenSettings, QWidget* parent);
// Keeps a panel's warning in step with the limitations: none while there are none, then one made at
// `index` of the layout and kept, the same widget, while there are any.
void keepPermissionWarning(PermissionInlineWarning*& warning, const std::vector<PermissionHint>& limitations,
                           const std::function<void()>& onOpenSettings, QBoxLayout* layout, int index);
// onSetEnabled is called with the wanted state once the user has confirmed.
QWidget* startupItemRow(const StartupItem& item, bool isWorking,
                        std::function<void(const StartupItem&, bool enabled)> onSetEnabled, QWidget* parent);

// The module's glyph and accent colour.
QString moduleSymbol(CleanerModule module);
Tint moduleTint(CleanerModule module);

} // namespace PanelParts
