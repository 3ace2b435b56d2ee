/*
 * Draws a rounded square holding either a symbol or a picture. Setting one drops the other, and
 * painting goes by whether a picture is present. The symbol drawing is a static function, so list
 * painters such as CleanupTargetPainter get the same tile without a widget.
 */
#include "ui/components/IconTile.h"

#include "ui/components/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

IconTile::IconTile(int side, QWidget* parent, double radius) : QWidget(parent), radius_(radius)
{
    setFixedSize(side, side);
}

IconTile::IconTile(const QString& symbol, double symbolPointSize, const QColor& glyphColor,
                   const QColor& background, int side, double radius, QWidget* parent)
    : IconTile(side, parent, radius)
{
    setSymbol(symbol, glyphColor, symbolPointSize);
    setBackground(background);
}

void IconTile::setSymbol(const QString& symbol, const QColor& glyphColor, double pointSize)
{
    symbol_ = symbol;
    glyphColor_ = glyphColor;
    pointSize_ = pointSize;
    // A picture left in place would win in paintEvent() and hide the new symbol.
    picture_ = QPixmap();
    update();
}

// A null picture leaves the tile with neither picture nor symbol, so just the background is drawn.
void IconTile::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    symbol_.clear();
    update();
}

void IconTile::setBackground(const QColor& colour)
{
    background_ = colour;
    update();
}

// Keeps the current symbol or picture. While a picture is shown, only the background change is
// visible.
void IconTile::setColors(const QColor& glyphColor, const QColor& background)
{
    glyphColor_ = glyphColor;
    background_ = background;
    update();
}

void IconTile::paint(QPainter& painter, const QRect& tile, const QString& symbol, double pointSize,
                     const QColor& glyphColor, const QColor& background, double radius, qreal pixelRatio)
{
    // The painter may belong to a list that goes on drawing with it, so its render hints are put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(tile), radius, radius);
    painter.fillPath(clip, background);
    if (!symbol.isEmpty()) {
        // A glyph larger than the tile is reduced to the tile's shorter side. A glyph of 20 in a
        // tile of 28 starts 4 in from the left and top.
        const int glyph = std::min({Icons::glyphSize(pointSize), tile.width(), tile.height()});
        painter.drawPixmap(tile.x() + (tile.width() - glyph) / 2, tile.y() + (tile.height() - glyph) / 2,
                           Icons::pixmap(symbol, glyphColor, glyph, pixelRatio));
    }
    painter.restore();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        paint(painter, rect(), symbol_, pointSize_, glyphColor_, background_, radius_, devicePixelRatioF());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The tile is clipped, not outlined: the fill alone makes its shape, and a picture keeps to it.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(clip);
    painter.fillPath(clip, background_);
    const QSizeF logical = QSizeF(picture_.size()) / picture_.devicePixelRatio();
    // The picture is scaled up or down to fit whole and then centred. At pixel ratio 2, 128 by 64
    // pixels count as 64 by 32, which in a tile of 28 becomes 28 by 14, set 7 down.
    const QSizeF fitted = logical.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    // The source rectangle is in the pixmap's own pixels, not logical points, so it takes the
    // undivided size.
    painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
}
