#include "app/SparklesGlyph.h"

#include <QPainter>
#include <QPixmap>

namespace SparklesGlyph {
namespace {

// A four-pointed star whose sides curve inwards; `waist` is how far the curves stay from the centre.
void addStar(QPainterPath& path, QPointF centre, qreal radius)
{
    const qreal waist = radius * 0.2;
    const qreal x = centre.x();
    const qreal y = centre.y();
    path.moveTo(x, y - radius);
    path.quadTo(x + waist, y - waist, x + radius, y);
    path.quadTo(x + waist, y + waist, x, y + radius);
    path.quadTo(x - waist, y + waist, x - radius, y);
    path.quadTo(x - waist, y - waist, x, y - radius);
    path.closeSubpath();
}

QIcon iconIn(const QColor& color)
{
    QIcon icon;
    for (int side : {16, 22, 24, 32, 44, 48, 64, 128}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path(QRectF(0, 0, side, side)), color);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QPainterPath path(const QRectF& bounds)
{
    const qreal side = std::min(bounds.width(), bounds.height());
    const QPointF origin = bounds.center() - QPointF(side / 2, side / 2);
    auto at = [&](qreal x, qreal y) { return origin + QPointF(x * side, y * side); };
    QPainterPath glyph;
    glyph.setFillRule(Qt::WindingFill);
    addStar(glyph, at(0.40, 0.58), side * 0.38);
    addStar(glyph, at(0.80, 0.20), side * 0.18);
    addStar(glyph, at(0.84, 0.82), side * 0.13);
    return glyph;
}

QIcon templateIcon()
{
    QIcon icon = iconIn(Qt::black);
    icon.setIsMask(true);
    return icon;
}

QIcon colouredIcon()
{
    return iconIn(QColor(0x1f, 0x8f, 0xd6));
}

} // namespace SparklesGlyph
