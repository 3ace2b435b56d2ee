#include "ui/components/PaintedRow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <algorithm>

namespace PaintedRow {

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

QString elided(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

void drawPair(QPainter& painter, const QRect& column, int centreY, const QString& first,
              const QFont& firstFont, const QColor& firstColour, const QString& second,
              const QFont& secondFont, const QColor& secondColour, int gap, Qt::Alignment alignment)
{
    const int h1 = lineHeight(firstFont);
    const int h2 = lineHeight(secondFont);
    const int top = centreY - (h1 + gap + h2) / 2;
    painter.setFont(firstFont);
    painter.setPen(firstColour);
    painter.drawText(QRect(column.x(), top, column.width(), h1), int(alignment | Qt::AlignVCenter),
                     elided(first, firstFont, column.width()));
    painter.setFont(secondFont);
    painter.setPen(secondColour);
    painter.drawText(QRect(column.x(), top + h1 + gap, column.width(), h2), int(alignment | Qt::AlignVCenter),
                     elided(second, secondFont, column.width()));
}

int pairWidth(const QString& first, const QFont& firstFont, const QString& second, const QFont& secondFont)
{
    return std::max(QFontMetrics(firstFont).horizontalAdvance(first),
                    QFontMetrics(secondFont).horizontalAdvance(second));
}

void paintCheckBox(QPainter& painter, const QStyleOptionViewItem& option, const QRect& box,
                   Qt::CheckState state, bool enabled)
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton button;
    button.initFrom(widget);
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, &button, widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &button, widget);
    button.rect = QRect(box.x(), box.center().y() - height / 2 + 1, side, height);
    button.state = QStyle::State_None;
    if (enabled)
        button.state |= QStyle::State_Enabled;
    button.state |= state == Qt::Checked     ? QStyle::State_On
                    : state == Qt::Unchecked ? QStyle::State_Off
                                             : QStyle::State_NoChange;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, &painter, widget);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(widget);
        focus.rect = button.rect.adjusted(-2, -2, 2, 2);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
    }
}

} // namespace PaintedRow
