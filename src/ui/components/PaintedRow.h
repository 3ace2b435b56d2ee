#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

class QPainter;
class QStyleOptionViewItem;

// Drawing helpers for list rows that are painted by a delegate rather than built from widgets, so that
// the painted rows read like the widget rows beside them.
namespace PaintedRow {

int lineHeight(const QFont& font);
// The text cut with an ellipsis only when it does not fit: a column as wide as its text keeps it whole.
QString elided(const QString& text, const QFont& font, int width);
// One line of a pair: its box is as tall as given, or as its font's line when 0, and its text is centred
// in it.
struct Line
{
    QString text;
    QFont font;
    QColor colour;
    int height = 0;
};
// Two lines stacked with a gap, drawn left- or right-aligned within a column.
struct Pair
{
    Line first;
    Line second;
    int gap = 2;
    Qt::Alignment alignment = Qt::AlignLeft;
};
// Draws the pair centred on the row at centreY.
void drawPair(QPainter& painter, const QRect& column, int centreY, const Pair& pair);
int pairWidth(const QString& first, const QFont& firstFont, const QString& second, const QFont& secondFont);
// The style's checkbox indicator at the left of box, vertically centred, with the focus frame when the row
// has focus.
void paintCheckBox(QPainter& painter, const QStyleOptionViewItem& option, const QRect& box,
                   Qt::CheckState state, bool enabled);

} // namespace PaintedRow
