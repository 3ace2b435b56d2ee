/*
 * Builds its labels once and afterwards changes only the value text; title, symbol and colour are
 * given at construction. The child labels draw the content, and the pill itself paints just the
 * translucent rounded backing behind them. The constructor that takes a Tint looks up the colour
 * and delegates to the other, so both produce the same layout.
 */
#include "ui/components/StatusPill.h"

#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

StatusPill::StatusPill(const QString& title, const QString& value, const QColor& color, const QString& symbol,
                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusPill"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    // The symbol takes the size of the surrounding 13-point text.
    const int glyph = Icons::glyphSize(13);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("symbol"));
    icon->setPixmap(Icons::pixmap(symbol, color, glyph, devicePixelRatioF()));
    icon->setFixedSize(glyph, glyph);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* caption = Theme::label(title, Theme::font(10), Theme::blSecondaryText(), this);
    caption->setObjectName(QStringLiteral("title"));
    // The empty braces make an invalid QColor, for which Theme::label sets no palette colour. The
    // value therefore inherits its text colour, while the caption has the secondary one.
    value_ = Theme::label(value, Theme::font(12, QFont::DemiBold), {}, this);
    value_->setObjectName(QStringLiteral("value"));
    texts->addWidget(caption);
    texts->addWidget(value_);
    row->addLayout(texts);
}

StatusPill::StatusPill(const QString& title, const QString& value, Tint color, const QString& symbol,
                       QWidget* parent)
    : StatusPill(title, value, Theme::color(color), symbol, parent)
{
}

void StatusPill::setValue(const QString& value)
{
    value_->setText(value);
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.55));
}
