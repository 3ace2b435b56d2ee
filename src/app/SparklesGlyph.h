#pragma once

#include <QIcon>

// The product's "sparkles" glyph from the icon lookup, at the sizes trays and window managers ask for.
namespace SparklesGlyph {

// Black on transparent and marked as a mask, so that a menu bar that tints template images can.
QIcon templateIcon();

// In the product's blue, for trays that show icons as they are drawn and for the window icon; it reads
// on light and on dark panels.
QIcon colouredIcon();

} // namespace SparklesGlyph
