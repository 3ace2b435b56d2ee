/*
 * Makes labels in a given font and, where wanted, with a palette colour of their own; the coloured
 * form builds on the plain one.
 */
#include "ui/components/TextStyle.h"

#include <QLabel>

namespace TextStyle {

void setForeground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLabel* label(const QString& text, const QFont& font, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setFont(font);
    // By default Qt guesses the format and may render a text that looks like markup.
    result->setTextFormat(Qt::PlainText);
    return result;
}

QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    QLabel* result = label(text, font, parent);
    setForeground(result, colour);
    return result;
}

} // namespace TextStyle
