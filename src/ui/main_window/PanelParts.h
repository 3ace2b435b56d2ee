#pragma once

#include "engine/Models.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;
struct PanelContext;

// Where the module pages take their panels and small components from: one function per place, so that
// each stand-in below is replaced by its real widget in one line.
namespace PanelParts {

// Panels of the pages.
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

// The module's glyph and accent colour.
QString moduleSymbol(CleanerModule module);
Tint moduleTint(CleanerModule module);

} // namespace PanelParts
