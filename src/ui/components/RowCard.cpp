/*
 * Paints a translucent rounded backing and adapts the size hint to wrapped content. A width change
 * triggers updateGeometry(), which makes the parent ask sizeHint() again, and that answers for the
 * new width.
 */
#include "ui/components/RowCard.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <algorithm>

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
    // Inset by half a point so that the 1-point outline lies wholly inside the widget instead of
    // being cut at its edges.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor fill(Qt::white);
    fill.setAlphaF(float(fillOpacity_));
    painter.fillPath(card, fill);
    painter.setPen(QPen(outline_, 1));
    painter.drawPath(card);
}

QSize RowCard::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // Before the first layout the width can be 0, for which no wrapped height is meaningful, so
    // the plain hint stands.
    if (layout() && layout()->hasHeightForWidth() && width() > 0)
        hint.setHeight(std::max(hint.height(), layout()->totalHeightForWidth(width())));
    return hint;
}

void RowCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width may wrap a title onto more or fewer lines.
    if (event->oldSize().width() != event->size().width() && layout() && layout()->hasHeightForWidth())
        updateGeometry();
}
