/*
 * Lays out a dot and two labels in a row and paints the pill behind them. The current colour lives
 * in the pill and the dot reads it through a pointer, so a change stores the colour first and then
 * asks the dot to repaint.
 */
#include "ui/components/AppInfoPill.h"

#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
class Dot : public QWidget
{
public:
    Dot(const QColor* color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    // Not owned: it points at the pill's color_, so a new colour needs no call into the dot beyond
    // update().
    const QColor* color_;
};
} // namespace

AppInfoPill::AppInfoPill(const QString& title, const QString& value, const QColor& color, QWidget* parent)
    : QWidget(parent), color_(color)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 6, 9, 6);
    row->setSpacing(6);
    dot_ = new Dot(&color_, this);
    title_ = Theme::label(title, Theme::font(11), Theme::blSecondaryText(), this);
    title_->setObjectName(QStringLiteral("pillTitle"));
    value_ = Theme::label(value, Theme::font(11, QFont::DemiBold), {}, this);
    value_->setObjectName(QStringLiteral("pillValue"));
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addWidget(value_, 0, Qt::AlignVCenter);
    // Fixed both ways, so a layout gives the pill its size hint and neither stretches nor squeezes
    // it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString AppInfoPill::title() const
{
    return title_->text();
}
QString AppInfoPill::value() const
{
    return value_->text();
}

void AppInfoPill::setValue(const QString& value, const QColor& color)
{
    value_->setText(value);
    color_ = color;
    dot_->update();
}

void AppInfoPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.46));
}
