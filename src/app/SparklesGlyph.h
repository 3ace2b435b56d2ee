#pragma once

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QRectF>

// The status item's "sparkles" glyph: one large four-pointed star and two small ones.
namespace SparklesGlyph {

QPainterPath path(const QRectF& bounds);

// Black on transparent and marked as a mask, so that a menu bar that tints template images can.
QIcon templateIcon();

// In the product's blue, for trays that show icons as they are drawn and for the window icon; it reads
// on light and on dark panels.
QIcon colouredIcon();

} // namespace SparklesGlyph
