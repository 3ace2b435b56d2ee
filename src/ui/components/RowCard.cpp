#include "ui/components/RowCard.h"

#include <QPainter>
#include <QPainterPath>

RowCard::RowCard(QWidget* parent) : QWidget(parent)
{
}

void RowCard::setLook(double fillOpacity, const QColor& outline)
{
    fillOpacity_ = fillOpacity;
    outline_ = outline;
    update();
}

void RowCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor fill(Qt::white);
    fill.setAlphaF(float(fillOpacity_));
    painter.fillPath(card, fill);
    painter.setPen(QPen(outline_, 1));
    painter.drawPath(card);
}
