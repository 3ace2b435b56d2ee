/*
 * Paints either a picture or a tinted symbol over a rounded fill. The setters only store state and
 * schedule a repaint, and setting one kind of content clears the other, so painting tries the
 * picture first and falls back to the symbol. The background belongs to neither and survives a
 * switch between them.
 */
#include "ui/components/RowTile.h"

#include "ui/components/Icons.h"

#include <QPainter>
#include <QPainterPath>

RowTile::RowTile(int side, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
}

void RowTile::setSymbol(const QString& symbol, const QColor& tint, double pointSize)
{
    symbol_ = symbol;
    tint_ = tint;
    pointSize_ = pointSize;
    picture_ = QPixmap();
    update();
}

void RowTile::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    symbol_.clear();
    update();
}

void RowTile::setBackground(const QColor& colour)
{
    background_ = colour;
    update();
}

void RowTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    // The clip also cuts the corners of a picture, which would otherwise cover the rounding.
    painter.setClipPath(clip);
    painter.fillPath(clip, background_);

    if (!picture_.isNull()) {
        const QSizeF logical = QSizeF(picture_.size()) / picture_.devicePixelRatio();
        // A 100 × 50 picture in a tile of side 38 becomes 38 × 19, starting 9.5 from the top; a
        // smaller picture is enlarged in the same way.
        const QSizeF fitted = logical.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                            fitted.height());
        painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
        return;
    }
    if (symbol_.isEmpty())
        return;
    const int glyph = Icons::glyphSize(pointSize_);
    painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2,
                       Icons::pixmap(symbol_, tint_, glyph, devicePixelRatioF()));
}
