#pragma once

#include "engine/Models.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class CleanerStore;
class LiveSection;
class QWidget;
struct PanelContext;

// Where the module pages take their panels and small components from: one function per place, so that
// each stand-in below is replaced by its real widget in one line.
namespace PanelParts {

// A read-only panel made by `make` and made again after any of the store's signals.
using StoreSignal = void (CleanerStore::*)();
LiveSection* live(const CleanerStore& store, std::initializer_list<StoreSignal> watched,
                  std::function<QWidget*(QWidget* parent)> make, QWidget* parent);

// Panels of the pages; each follows the store.
QWidget* cleanupList(PanelContext& context, const QString& title, QWidget* parent);
QWidget* appUninstallerList(PanelContext& context, QWidget* parent);
QWidget* fileCandidates(PanelContext& context, QWidget* parent);
QWidget* largeFileBrowser(PanelContext& context, QWidget* parent);
QWidget* memoryPanel(PanelContext& context, QWidget* parent);
QWidget* loginItemsPanel(PanelContext& context, QWidget* parent);
QWidget* startupSummary(PanelContext& context, QWidget* parent);

// Components.
QWidget* statusPill(const QString& title, const QString& value, Tint color, const QString& symbol,
                    QWidget* parent);
QWidget* metricRow(const QString& title, const QString& value, double level, Tint color, QWidget* parent);
QWidget* permissionWarning(const std::vector<PermissionHint>& limitations,
                           std::function<void()> onOpenSettings, QWidget* parent);
// onSetEnabled is called with the wanted state once the user has confirmed.
QWidget* startupItemRow(const StartupItem& item, bool isWorking,
                        std::function<void(const StartupItem&, bool enabled)> onSetEnabled, QWidget* parent);

// The module's glyph and accent colour.
QString moduleSymbol(CleanerModule module);
Tint moduleTint(CleanerModule module);

} // namespace PanelParts
