#include "ui/components/Icons.h"

#include <QPainter>

// Placeholder lookup until the glyph set lands: every symbol draws the fallback circle.
namespace Icons {
bool hasGlyph(const QString&) { return false; }

QPixmap pixmap(const QString&, const QColor& tint, int size, qreal devicePixelRatio)
{
    QPixmap result(QSize(size, size) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tint, 1.5));
    painter.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
    return result;
}

QIcon icon(const QString& symbol, const QColor& tint, int size) { return QIcon(pixmap(symbol, tint, size)); }
} // namespace Icons
