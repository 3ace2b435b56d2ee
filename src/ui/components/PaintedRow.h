#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QColor;
class QFont;
class QPainter;
class QStyleOptionViewItem;

// Drawing helpers for list rows that are painted by a delegate rather than built from widgets, so that
// the painted rows read like the widget rows beside them.
namespace PaintedRow {

int lineHeight(const QFont& font);
// The text cut with an ellipsis only when it does not fit: a column as wide as its text keeps it whole.
QString elided(const QString& text, const QFont& font, int width);
// Two lines stacked with a gap, drawn left- or right-aligned within a column, centred on the row. Each
// line's box is as tall as given, or as its font's line when 0, and its text is centred in it.
void drawPair(QPainter& painter, const QRect& column, int centreY, const QString& first,
              const QFont& firstFont, const QColor& firstColour, const QString& second,
              const QFont& secondFont, const QColor& secondColour, int gap, Qt::Alignment alignment,
              int firstHeight = 0, int secondHeight = 0);
int pairWidth(const QString& first, const QFont& firstFont, const QString& second, const QFont& secondFont);
// The style's checkbox indicator at the left of box, vertically centred, with the focus frame when the row
// has focus.
void paintCheckBox(QPainter& painter, const QStyleOptionViewItem& option, const QRect& box,
                   Qt::CheckState state, bool enabled);

} // namespace PaintedRow
