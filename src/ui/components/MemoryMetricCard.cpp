/*
 * Assembles a card from the shared metric parts and keeps pointers to the tile and the figure
 * label, so that setValue() can change both in place. The Tint overloads resolve their colour
 * through Theme and hand over to the QColor ones, which hold all the logic.
 */
#include "ui/components/MemoryMetricCard.h"

#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/MetricCardParts.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

MemoryMetricCard::MemoryMetricCard(const QString& title, const QString& value, const QString& symbol,
                                   const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("memoryMetricCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    tile_ = MetricCardParts::iconTile(symbol, color, 14, this);
    row->addWidget(tile_, 0, Qt::AlignVCenter);
    auto* texts = MetricCardParts::texts(value, title, 15, 0.75, this);
    // texts() hands back only the layout, so the figure is fetched by the object name it gets
    // there. The direct-children search finds it because the label was created with this card as
    // its parent; setValue() relies on the result being non-null.
    value_ = findChild<ElidedLabel*>(QStringLiteral("value"), Qt::FindDirectChildrenOnly);
    // A taller card keeps its texts together, centred beside the tile.
    texts->insertStretch(0, 1);
    texts->addStretch(1);
    row->addLayout(texts, 1);
}

MemoryMetricCard::MemoryMetricCard(const QString& title, const QString& value, const QString& symbol,
                                   Tint color, QWidget* parent)
    : MemoryMetricCard(title, value, symbol, Theme::color(color), parent)
{
}

void MemoryMetricCard::setValue(const QString& value, const QColor& color)
{
    value_->setText(value);
    // Same 0.12 backing as MetricCardParts::iconTile() gives a new tile.
    tile_->setColors(color, Theme::withAlpha(color, 0.12));
}

void MemoryMetricCard::setValue(const QString& value, Tint color)
{
    setValue(value, Theme::color(color));
}

void MemoryMetricCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.46));
}
