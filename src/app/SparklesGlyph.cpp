#include "app/SparklesGlyph.h"

#include "ui/components/Icons.h"

#include <QColor>

namespace SparklesGlyph {
namespace {
QIcon iconIn(const QColor& colour)
{
    // Drawn at each size rather than scaled from one, so that small trays get crisp edges.
    QIcon icon;
    for (int side : {16, 22, 24, 32, 44, 48, 64, 128})
        icon.addPixmap(Icons::pixmap(QStringLiteral("sparkles"), colour, side));
    return icon;
}
} // namespace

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
