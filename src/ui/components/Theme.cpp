#include "ui/components/Theme.h"

#include "ui/components/Icons.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>
#include <QtMath>
#include <algorithm>

namespace Theme {
QColor blText()
{
    return QColor::fromRgbF(0.078f, 0.098f, 0.129f);
}
QColor blSecondaryText()
{
    return QColor::fromRgbF(0.37f, 0.42f, 0.48f);
}
QColor blLine()
{
    return QColor::fromRgbF(0, 0, 0, 0.08f);
}

QColor accent()
{
    return color(Tint::blue);
}

QPalette applicationPalette()
{
    const QColor text = blText();
    const QColor window = QColor::fromRgbF(0.95f, 0.96f, 0.97f);
    const QColor button = QColor(250, 250, 252);
    const QColor dimmed = QColor(160, 166, 173);
    const QColor accentColour = accent();

    QPalette palette;
    const auto set = [&](QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(group, role, colour);
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        set(group, QPalette::Window, window);
        set(group, QPalette::WindowText, disabled ? dimmed : text);
        set(group, QPalette::Base, disabled ? window : Qt::white);
        set(group, QPalette::AlternateBase, QColor(244, 245, 247));
        set(group, QPalette::ToolTipBase, Qt::white);
        set(group, QPalette::ToolTipText, text);
        set(group, QPalette::PlaceholderText, dimmed);
        set(group, QPalette::Text, disabled ? dimmed : text);
        set(group, QPalette::Button, button);
        set(group, QPalette::ButtonText, disabled ? dimmed : text);
        set(group, QPalette::BrightText, Qt::white);
        set(group, QPalette::Light, Qt::white);
        set(group, QPalette::Midlight, QColor(236, 237, 240));
        set(group, QPalette::Mid, QColor(196, 199, 204));
        set(group, QPalette::Dark, QColor(150, 154, 160));
        set(group, QPalette::Shadow, QColor(90, 94, 100));
        set(group, QPalette::Highlight, disabled ? color(Tint::gray) : accentColour);
        set(group, QPalette::HighlightedText, Qt::white);
        set(group, QPalette::Link, accentColour);
        set(group, QPalette::LinkVisited, color(Tint::purple));
    }
    return palette;
}

namespace {
// Fusion, with the accent focus ring on push buttons too: Fusion marks a focused button only by its
// border, which a default button already has.
class FocusMarkingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && widget)
            paintFocusRing(*painter, *widget, option->rect, 4);
    }
};
} // namespace

void install(QApplication& application)
{
    // A desktop style may draw from its own colour scheme instead of the palette; Fusion draws from it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(new FocusMarkingStyle(fusion));
    application.setPalette(applicationPalette());
}

void paintFocusRing(QPainter& painter, const QWidget& widget, const QRect& rect, double radius)
{
    // As the style does: the mark shows once the keyboard has moved the focus in this window.
    if (!widget.hasFocus() || !widget.window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    painter.save();
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = QRectF(rect).adjusted(1, 1, -1, -1);
    const double r = std::clamp(radius - 1, 0.0, std::min(ring.width(), ring.height()) / 2);
    painter.setPen(QPen(accent(), 2));
    painter.drawRoundedRect(ring, r, r);
    // A thin white line inside keeps the ring apart from a fill of a colour near the accent's.
    const QRectF inner = ring.adjusted(1.5, 1.5, -1.5, -1.5);
    const double innerRadius = std::max(0.0, r - 1.5);
    painter.setPen(QPen(Theme::withAlpha(Qt::white, 0.9), 1));
    painter.drawRoundedRect(inner, innerRadius, innerRadius);
    painter.restore();
}

QColor color(Tint tint)
{
    switch (tint) {
    case Tint::blue:
        return QColor(0, 122, 255);
    case Tint::cyan:
        return QColor(50, 173, 230);
    case Tint::green:
        return QColor(52, 199, 89);
    case Tint::gray:
        return QColor(142, 142, 147);
    case Tint::orange:
        return QColor(255, 149, 0);
    case Tint::red:
        return QColor(255, 59, 48);
    case Tint::purple:
        return QColor(175, 82, 222);
    case Tint::pink:
        return QColor(255, 45, 85);
    case Tint::yellow:
        return QColor(255, 204, 0);
    case Tint::indigo:
        return QColor(88, 86, 214);
    case Tint::teal:
        return QColor(48, 176, 199);
    case Tint::mint:
        return QColor(0, 199, 190);
    case Tint::brown:
        return QColor(162, 132, 94);
    }
    return QColor(142, 142, 147);
}

QColor withAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QFont font(double pointSize, QFont::Weight weight)
{
    // The layout is measured in points of 1 pixel each; a point size would grow with the screen's DPI
    // (by a third at 96 DPI) while every frame around the text stays put.
    QFont f;
    f.setPixelSize(std::max(1, qRound(pointSize)));
    f.setWeight(weight);
    return f;
}
} // namespace Theme

namespace {
// Widgets cannot draw outside their own rectangle, so outlines lie half a pixel inside it: the whole 1-point
// line shows and the fill never reaches past it.
QPainterPath outlinePath(const QRect& rect, double radius)
{
    QPainterPath path;
    const QRectF outline = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const double r = std::clamp(radius, 0.0, std::max(0.0, std::min(outline.width(), outline.height()) / 2));
    path.addRoundedRect(outline, r, r);
    return path;
}
} // namespace

namespace Theme {
void setTextColor(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), colour);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
    result->setFont(font);
    if (colour.isValid())
        setTextColor(result, colour);
    return result;
}

void paintRounded(QPainter& painter, const QRect& rect, double radius, const QColor& fill,
                  const QColor& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outlinePath(rect, radius);
    painter.fillPath(path, fill);
    if (outline.isValid()) {
        painter.setPen(QPen(outline, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}
} // namespace Theme

namespace {
// Disabled controls fade as a whole, the way the platform dims them; the looks themselves ignore the state.
constexpr double disabledOpacity = 0.45;
} // namespace

GlassPanel::GlassPanel(double radius, QWidget* parent) : QFrame(parent), radius_(std::max(0.0, radius))
{
}

void GlassPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Stands in for the platform's blurred regular material: a light, mostly opaque veil.
    Theme::paintRounded(painter, rect(), radius_, Theme::withAlpha(Qt::white, 0.78), Theme::blLine());
}

PrimaryActionButton::PrimaryActionButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setFont(Theme::font(14, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The shadow falls outside the 38-point frame, which only an effect may paint into.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 6);
    // The look's radius 12 is a standard deviation; Qt's blur radius covers about twice that.
    shadow->setBlurRadius(24);
    shadow->setColor(shadowColor());
    setGraphicsEffect(shadow);
}

QColor PrimaryActionButton::fillColor() const
{
    const QColor cyan = Theme::color(Tint::cyan);
    return isDown() ? Theme::withAlpha(cyan, 0.78) : cyan;
}

QColor PrimaryActionButton::shadowColor() const
{
    return Theme::withAlpha(Theme::color(Tint::cyan), isDown() ? 0.16 : 0.28);
}

QSize PrimaryActionButton::sizeHint() const
{
    // Rounded up, so that the label never has to be cut in its own button.
    int width = qCeil(QFontMetricsF(font()).horizontalAdvance(text())) + 36;
    if (!icon().isNull())
        width += iconSize().width() + iconSpacing;
    return {width, 38};
}

void PrimaryActionButton::paintEvent(QPaintEvent*)
{
    // The pressed state changes without a signal when the pointer leaves a held button, so the shadow
    // follows it here; setColor only repaints when the colour differs.
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
        shadow && shadow->color() != shadowColor())
        shadow->setColor(shadowColor());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    QPainterPath capsule;
    const QRectF body(rect());
    const double radius = std::min(body.height(), body.width()) / 2;
    capsule.addRoundedRect(body, radius, radius);
    painter.fillPath(capsule, fillColor());

    painter.setPen(Qt::white);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    QRect content = rect().adjusted(18, 0, -18, 0);
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const int total = size.width() + iconSpacing + metrics.horizontalAdvance(text());
        const int left = content.left() + std::max(0, (content.width() - total) / 2);
        icon().paint(&painter, QRect(left, (height() - size.height()) / 2, size.width(), size.height()));
        content.setLeft(left + size.width() + iconSpacing);
        painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(text(), Qt::ElideRight, content.width()));
    } else {
        painter.drawText(content, Qt::AlignCenter,
                         metrics.elidedText(text(), Qt::ElideRight, content.width()));
    }
    Theme::paintFocusRing(painter, *this, rect(), radius);
}

SoftIconButton::SoftIconButton(const QString& symbol, const QString& help, QWidget* parent)
    : QToolButton(parent), symbol_(symbol)
{
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(34, 34);
}

void SoftIconButton::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

QColor SoftIconButton::fillColor() const
{
    return isDown() ? Theme::withAlpha(Qt::black, 0.08) : Theme::withAlpha(Qt::white, 0.56);
}

void SoftIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    Theme::paintRounded(painter, rect(), 8, fillColor(), Theme::blLine());
    const int glyph = Icons::glyphSize(15);
    painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2,
                       Icons::pixmap(symbol_, Theme::blText(), glyph, devicePixelRatioF()));
    Theme::paintFocusRing(painter, *this, rect(), 8);
}
