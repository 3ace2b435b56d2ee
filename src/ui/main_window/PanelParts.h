#pragma once

#include "engine/Models.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;
struct PanelContext;

// The pieces the panels are put together from. Each row kind is made in one place, so the panels never
// depend on how a row is built.
namespace PanelParts {

QWidget* metricRow(const QString& title, const QString& value, double level, Tint color, QWidget* parent);
QWidget* emptyState(bool isScanning, QWidget* parent);
QWidget* memoryMetricCard(const QString& title, const QString& value, const QString& symbol, Tint color,
                          QWidget* parent);
QWidget* memoryAppRow(const MemoryApp& app, std::function<void(const MemoryApp&)> onQuit, QWidget* parent);
QWidget* startupItemRow(const StartupItem& item, bool isWorking,
                        std::function<void(const StartupItem&, bool enabled)> onSetEnabled, QWidget* parent);
// The titled list card of the selected module's items under the item filter.
QWidget* cleanupList(PanelContext& context, const QString& title, QWidget* parent);

// A label in the given font, in the window's text colour unless another is given.
QLabel* text(const QString& text, const QFont& font, QWidget* parent, std::optional<QColor> color = {});
// A one-point horizontal rule in the line colour.
QWidget* divider(QWidget* parent);

} // namespace PanelParts
