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
    picture_ = QPixmap();
    update();
}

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

void IconTile::setColors(const QColor& glyphColor, const QColor& background)
{
    glyphColor_ = glyphColor;
    background_ = background;
    update();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The tile is clipped, not outlined: the fill alone makes its shape, and a picture keeps to it.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(clip);
    painter.fillPath(clip, background_);

    if (!picture_.isNull()) {
        const QSizeF logical = QSizeF(picture_.size()) / picture_.devicePixelRatio();
        const QSizeF fitted = logical.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                            fitted.height());
        painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
        return;
    }
    if (symbol_.isEmpty())
        return;
    const int glyph = std::min({Icons::glyphSize(pointSize_), width(), height()});
    painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2,
                       Icons::pixmap(symbol_, glyphColor_, glyph, devicePixelRatioF()));
}
