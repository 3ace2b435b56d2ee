/*
 * Measures and draws text pairs and checkboxes straight onto a painter for rows that have no
 * widgets of their own. A delegate can size a column with pairWidth() and then draw into it with
 * drawPair(); both measure text through labelWidth(), so right-aligned lines agree with the
 * column. The painter's font and pen are left changed by drawPair().
 */
#include "ui/components/PaintedRow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <algorithm>

namespace PaintedRow {

namespace {
// What a plain-text label of one line measures for its width.
int labelWidth(const QString& text, const QFont& font)
{
    // The 2000 by 2000 box is only generous room for the layout; without a wrap flag the text
    // breaks at its own newlines alone.
    return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).width();
}
} // namespace

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

QString elided(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    // The explicit comparison returns the original string untouched when it fits exactly, so
    // elidedText() runs only for text that is too wide.
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

void drawPair(QPainter& painter, const QRect& column, int centreY, const Pair& pair)
{
    const int h1 = pair.first.height > 0 ? pair.first.height : lineHeight(pair.first.font);
    const int h2 = pair.second.height > 0 ? pair.second.height : lineHeight(pair.second.font);
    // With heights 16 and 13, gap 2 and centreY 40, the block is 31 high and starts at 40 - 15 =
    // 25; the second line then starts at 25 + 16 + 2 = 43.
    const int top = centreY - (h1 + pair.gap + h2) / 2;
    // A right-aligned line starts on a whole point, as a label of its own width placed at the column's
    // right edge does, so that its glyphs fall on the same pixels.
    const auto draw = [&](const Line& line, int y, int height) {
        const QString shown = elided(line.text, line.font, column.width());
        QRect box(column.x(), y, column.width(), height);
        if (pair.alignment & Qt::AlignRight) {
            // The bounding width can differ from the advance that elided() compares, so it is
            // capped to keep the box inside the column.
            const int width = std::min(column.width(), labelWidth(shown, line.font));
            // QRect::right() is x + width - 1, hence the + 1. For a column at x 100, 80 wide, and
            // a text of 30, the left edge becomes 179 + 1 - 30 = 150; setLeft() leaves the right
            // edge where it is.
            box.setLeft(column.right() + 1 - width);
        }
        painter.setFont(line.font);
        painter.setPen(line.colour);
        painter.drawText(box, int(Qt::AlignLeft | Qt::AlignVCenter), shown);
    };
    draw(pair.first, top, h1);
    draw(pair.second, top + h1 + pair.gap, h2);
}

int pairWidth(const QString& first, const QFont& firstFont, const QString& second, const QFont& secondFont)
{
    return std::max(labelWidth(first, firstFont), labelWidth(second, secondFont));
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
    // QRect::center() rounds down for even heights, which the + 1 makes up for. A 14-high
    // indicator in a box at y 0, 40 high, lands at 19 - 7 + 1 = 13, leaving 13 above and below.
    button.rect = QRect(box.x(), box.center().y() - height / 2 + 1, side, height);
    // initFrom() copied the state of the whole view; it is cleared so that the row's own enabled
    // and check state decide the look.
    button.state = QStyle::State_None;
    if (enabled)
        button.state |= QStyle::State_Enabled;
    else
        // The style draws a disabled box in the palette's disabled colours, as a disabled widget has.
        button.palette.setCurrentColorGroup(QPalette::Disabled);
    button.state |= state == Qt::Checked     ? QStyle::State_On
                    : state == Qt::Unchecked ? QStyle::State_Off
                                             : QStyle::State_NoChange;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, &painter, widget);
    // Focus is taken from the item's option, not from the view widget, so the frame marks the
    // focused row alone.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(widget);
        focus.rect = button.rect.adjusted(-2, -2, 2, 2);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
    }
}

} // namespace PaintedRow
