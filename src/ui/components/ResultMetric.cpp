/*
 * Stacks an icon tile above a figure and caption taken from the shared metric parts, then paints
 * an outlined backing behind them. No pointers to the children are kept, because the card offers
 * no way to change its contents after construction.
 */
#include "ui/components/ResultMetric.h"

#include "ui/components/IconTile.h"
#include "ui/components/MetricCardParts.h"
#include "ui/components/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

ResultMetric::ResultMetric(const QString& title, const QString& value, const QString& symbol,
                           const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resultMetric"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    // Aligned left so that the tile keeps its own width; without an alignment the layout could
    // give it the whole column.
    column->addWidget(MetricCardParts::iconTile(symbol, color, 15, this), 0, Qt::AlignLeft);
    // addLayout() takes ownership of the column returned by texts(), whose labels already belong
    // to this card.
    column->addLayout(MetricCardParts::texts(value, title, 20, 0.72, this));
    // A card stretched to its row's height keeps its content at the top.
    column->addStretch(1);
}

ResultMetric::ResultMetric(const QString& title, const QString& value, const QString& symbol, Tint color,
                           QWidget* parent)
    : ResultMetric(title, value, symbol, Theme::color(color), parent)
{
}

void ResultMetric::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.48), Theme::blLine());
}
