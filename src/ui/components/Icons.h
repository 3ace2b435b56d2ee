#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QFont;

// The one glyph lookup: a symbol name as the engine and the views write it (for example "doc.zipper") to a
// tinted glyph. Unknown names get a fallback glyph, never an empty picture.
namespace Icons {
QPixmap pixmap(const QString& symbol, const QColor& tint, int size, qreal devicePixelRatio = 2.0);
QIcon icon(const QString& symbol, const QColor& tint, int size = 16);
// True when the symbol has a glyph of its own (not the fallback).
bool hasGlyph(const QString& symbol);
// The pixmap size at which a glyph matches text of the given point size.
int glyphSize(double pointSize);
// The same for a font; the theme's fonts are sized in pixels, others in points.
int glyphSize(const QFont& font);
} // namespace Icons
