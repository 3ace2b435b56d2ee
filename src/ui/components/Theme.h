#pragma once

#include "engine/Models.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

class QApplication;
class QPainter;

// The window's small visual vocabulary: three colours, the card frame and two button looks.
namespace Theme {
QColor blText();
QColor blSecondaryText();
QColor blLine();
// The colour that marks the control with keyboard focus and the selection: the platform's blue.
QColor accent();
// The light palette of these colours for every role in every colour group, so that the controls read as
// designed whatever palette the desktop hands the application.
QPalette applicationPalette();
// Makes that palette, with a style that draws from it, the application's own; called once at start-up.
void install(QApplication& application);
// Draws the focus mark, a 2-point accent ring inside the rectangle, where the widget has the focus and the
// keyboard has moved it in its window.
void paintFocusRing(QPainter& painter, const QWidget& widget, const QRect& rect, double radius);
// The platform's standard named colours.
QColor color(Tint tint);
QColor withAlpha(QColor colour, double opacity);
// The system font at a point size and weight.
QFont font(double pointSize, QFont::Weight weight = QFont::Normal);
// Sets the colour a widget's texts are drawn in (its foreground role).
void setTextColor(QWidget* widget, const QColor& colour);
// A plain-text label in a font; an invalid colour keeps the surrounding text colour.
QLabel* label(const QString& text, const QFont& font, const QColor& colour = {}, QWidget* parent = nullptr);
// Fills a rounded rectangle that lies wholly inside the widget's rectangle and strokes its 1-point outline
// when the outline colour is valid. A radius larger than half the shorter side makes a capsule.
void paintRounded(QPainter& painter, const QRect& rect, double radius, const QColor& fill,
                  const QColor& outline = {});
} // namespace Theme

// Card frame: a light translucent fill clipped to a rounded rectangle with a 1-point blLine outline; radius 0
// gives square corners.
class GlassPanel : public QFrame
{
    Q_OBJECT
public:
    explicit GlassPanel(double radius = 8, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const double radius_;
};

// The main action of a place: white semibold text on a cyan capsule, 38 high, 18 padding each side, with a
// soft cyan shadow below. Pressing changes only the fill and the shadow's strength.
class PrimaryActionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PrimaryActionButton(const QString& text = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The capsule's fill and the shadow's colour in the current pressed state.
    QColor fillColor() const;
    QColor shadowColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int iconSpacing = 6;
};

// Icon-only button: a 34 × 34 translucent white tile with a blLine outline.
class SoftIconButton : public QToolButton
{
    Q_OBJECT
public:
    explicit SoftIconButton(const QString& symbol, const QString& help = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {34, 34}; }
    QSize minimumSizeHint() const override { return {34, 34}; }
    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    // Translucent white at rest, a faint black while pressed.
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};
