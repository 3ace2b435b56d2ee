#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class ElidedLabel;

// A symbol followed by a one-line text, both in one colour and sized by one font. The text is shortened at
// its end when the label gets less width than it needs.
class SymbolLabel : public QWidget
{
    Q_OBJECT
public:
    SymbolLabel(const QString& symbol, const QString& text, const QFont& font, const QColor& colour,
                QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QString text() const;
    void setText(const QString& text);
    void setSymbol(const QString& symbol);

private:
    void paintGlyph();

    QString symbol_;
    QColor colour_;
    QLabel* glyph_;
    ElidedLabel* text_;
};
