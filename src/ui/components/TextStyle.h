#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Small helpers for the texts of the rows: a one-line label in a font, with or without a colour of its own
// (without one it takes the window's text colour from its parent).
namespace TextStyle {
void setForeground(QWidget* widget, const QColor& colour);
QLabel* label(const QString& text, const QFont& font, QWidget* parent);
QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent);
} // namespace TextStyle
