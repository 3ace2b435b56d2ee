#include "ui/components/IconTile.h"

#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QPainter>

IconTile::IconTile(const QString& symbol, double symbolPointSize, const QColor& glyphColor,
                   const QColor& background, int side, double radius, QWidget* parent)
    : QWidget(parent), symbol_(symbol), glyphSize_(Icons::glyphSize(symbolPointSize)),
      glyphColor_(glyphColor), background_(background), radius_(radius)
{
    setFixedSize(side, side);
}

void IconTile::setColors(const QColor& glyphColor, const QColor& background)
{
    glyphColor_ = glyphColor;
    background_ = background;
    update();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The tile is clipped, not outlined: the fill alone makes its shape.
    Theme::paintRounded(painter, rect(), radius_, background_);
    const int glyph = std::min({glyphSize_, width(), height()});
    painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2,
                       Icons::pixmap(symbol_, glyphColor_, glyph, devicePixelRatioF()));
}
