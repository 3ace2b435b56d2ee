/*
 * Paints a single centred glyph as a button and leaves clicking and pressed state to
 * QAbstractButton. The glyph is fetched anew for each paint, so symbol, palette and pixel ratio
 * changes take effect on the next repaint.
 */
#include "ui/components/PlainIconButton.h"

#include "ui/components/Icons.h"

#include <QPainter>

namespace {
// The glyph of a symbol in the body font (13 points).
constexpr int glyphSide = 15;
} // namespace

PlainIconButton::PlainIconButton(const QString& symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol)
{
    setToolTip(help);
    // With no visible text, the help string also serves as the name for screen readers.
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PlainIconButton::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

void PlainIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown() || !isEnabled())
        painter.setOpacity(0.45);
    const QColor colour = palette().color(QPalette::WindowText);
    painter.drawPixmap((width() - glyphSide) / 2, (height() - glyphSide) / 2,
                       Icons::pixmap(symbol_, colour, glyphSide, devicePixelRatioF()));
    if (hasFocus()) {
        // The focus ring stays at full strength even when the glyph is dimmed.
        painter.setOpacity(1);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}
