#pragma once

#include <QColor>
#include <QString>

class IconTile;
class QVBoxLayout;
class QWidget;

// What the two figure cards share, at the sizes each gives.
namespace MetricCardParts {
// The 28 × 28 tile: the symbol in the colour on the colour at low opacity.
IconTile* iconTile(const QString& symbol, const QColor& color, double symbolSize, QWidget* parent);
// The figure on one line (shrinking down to the minimum scale before it is cut) over its wrapping caption.
QVBoxLayout* texts(const QString& value, const QString& title, double valueSize, double minimumScale,
                   QWidget* parent);
} // namespace MetricCardParts
