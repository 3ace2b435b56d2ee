/*
 * Lays a glyph and a shortening text side by side and renders the glyph again when the symbol
 * changes. The given font is also set on the widget itself, because paintGlyph takes the glyph's
 * size from there. A new text touches only the text label.
 */
#include "ui/components/SymbolLabel.h"

#include "ui/components/ElidedLabel.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// The theme's fonts are sized in pixels; others in points.
double textSize(const QFont& font)
{
    // pixelSize is -1 for a font that was sized in points.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}
} // namespace

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, const QFont& font, const QColor& colour,
                         QWidget* parent)
    : QWidget(parent), symbol_(symbol), colour_(colour)
{
    setFont(font);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The gap grows with the text but never falls below 3: size 13 gives 5.2, rounded to 5, while
    // size 6 gives 2.4 and so 3.
    layout->setSpacing(qMax(3, qRound(textSize(font) * 0.4)));
    glyph_ = new QLabel(this);
    glyph_->setObjectName(QStringLiteral("symbol"));
    text_ = new ElidedLabel(QString(), 1, this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setFont(font);
    text_->setText(text);
    Theme::setTextColor(text_, colour);
    layout->addWidget(glyph_, 0, Qt::AlignVCenter);
    layout->addWidget(text_, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    paintGlyph();
}

QString SymbolLabel::text() const
{
    return text_->text();
}

void SymbolLabel::setText(const QString& text)
{
    text_->setText(text);
}

void SymbolLabel::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    paintGlyph();
}

void SymbolLabel::paintGlyph()
{
    const int side = Icons::glyphSize(font());
    glyph_->setFixedSize(side, side);
    glyph_->setPixmap(Icons::pixmap(symbol_, colour_, side, devicePixelRatioF()));
}
