/*
 * Creates the icon tile and the figure-and-caption column that the metric cards place in their own
 * layouts. The widgets become children of the given parent, which owns them.
 */
#include "ui/components/MetricCardParts.h"

#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace MetricCardParts {
IconTile* iconTile(const QString& symbol, const QColor& color, double symbolSize, QWidget* parent)
{
    auto* tile = new IconTile(symbol, symbolSize, color, Theme::withAlpha(color, 0.12), 28, 8, parent);
    tile->setObjectName(QStringLiteral("iconTile"));
    return tile;
}

QVBoxLayout* texts(const QString& value, const QString& title, double valueSize, double minimumScale,
                   QWidget* parent)
{
    // Created without a parent, so the caller must add it to a layout, which then takes ownership.
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* figure = new ElidedLabel(value, 1, parent);
    // MemoryMetricCard looks the label up by this name, so both places must change together.
    figure->setObjectName(QStringLiteral("value"));
    figure->setFont(Theme::font(valueSize, QFont::Bold));
    figure->setMinimumScale(minimumScale);
    auto* caption = Theme::label(title, Theme::font(11, QFont::Medium), Theme::blSecondaryText(), parent);
    caption->setObjectName(QStringLiteral("title"));
    caption->setWordWrap(true);
    column->addWidget(figure);
    column->addWidget(caption);
    return column;
}
} // namespace MetricCardParts
