/*
 * Paints a short text on a rounded tint at a size measured from that text, so a new text needs a
 * new layout while new colours need only a repaint.
 */
#include "ui/components/TagLabel.h"

#include "ui/components/Theme.h"

#include <QPainter>

TagLabel::TagLabel(const QString& text, const QColor& foreground, const QColor& background, QWidget* parent)
    : QWidget(parent), text_(text), foreground_(foreground), background_(background)
{
    setFont(Theme::font(10, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void TagLabel::setLook(const QString& text, const QColor& foreground, const QColor& background)
{
    // Compared before text_ is overwritten, or the change would go unnoticed.
    const bool resized = text != text_;
    text_ = text;
    foreground_ = foreground;
    background_ = background;
    setAccessibleName(text);
    if (resized)
        updateGeometry();
    update();
}

QSize TagLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The 12 and 6 count both sides together: a text 30 wide and 13 high makes a tag of 42 × 19.
    return {metrics.horizontalAdvance(text_) + 12, metrics.height() + 6};
}

void TagLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 6, background_);
    painter.setPen(foreground_);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}
