#include "ui/components/Theme.h"

#include "ui/components/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace Theme {
QColor blText() { return QColor::fromRgbF(0.078f, 0.098f, 0.129f); }
QColor blSecondaryText() { return QColor::fromRgbF(0.37f, 0.42f, 0.48f); }
QColor blLine() { return QColor::fromRgbF(0, 0, 0, 0.08f); }

QColor color(Tint tint)
{
    switch (tint) {
    case Tint::blue: return QColor(0, 122, 255);
    case Tint::cyan: return QColor(50, 173, 230);
    case Tint::green: return QColor(52, 199, 89);
    case Tint::gray: return QColor(142, 142, 147);
    case Tint::orange: return QColor(255, 149, 0);
    case Tint::red: return QColor(255, 59, 48);
    case Tint::purple: return QColor(175, 82, 222);
    case Tint::pink: return QColor(255, 45, 85);
    case Tint::yellow: return QColor(255, 204, 0);
    case Tint::indigo: return QColor(88, 86, 214);
    case Tint::teal: return QColor(48, 176, 199);
    case Tint::mint: return QColor(0, 199, 190);
    case Tint::brown: return QColor(162, 132, 94);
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
    QFont f;
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    return f;
}
} // namespace Theme

GlassPanel::GlassPanel(double radius, QWidget* parent) : QFrame(parent), radius_(radius)
{
    setAttribute(Qt::WA_TranslucentBackground, false);
}

void GlassPanel::setRadius(double radius)
{
    radius_ = radius;
    update();
}

void GlassPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(outline, radius_, radius_);
    painter.fillPath(path, QColor(255, 255, 255, 199));
    painter.setPen(QPen(Theme::blLine(), 1));
    painter.drawPath(path);
}

PrimaryActionButton::PrimaryActionButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setFont(Theme::font(14, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PrimaryActionButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 36;
    if (!icon().isNull())
        width += iconSize().width() + 6;
    return {width, 38};
}

void PrimaryActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor cyan = Theme::color(Tint::cyan);
    const bool pressed = isDown();
    QRectF body = QRectF(rect()).adjusted(0, 0, 0, 0);
    QPainterPath capsule;
    capsule.addRoundedRect(body, body.height() / 2, body.height() / 2);
    painter.fillPath(capsule, pressed ? Theme::withAlpha(cyan, 0.78) : cyan);
    if (!isEnabled())
        painter.fillPath(capsule, QColor(255, 255, 255, 90));
    painter.setPen(Qt::white);
    painter.setFont(font());
    QRect content = rect().adjusted(18, 0, -18, 0);
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        const int total = size.width() + 6 + textWidth;
        const int left = content.left() + (content.width() - total) / 2;
        icon().paint(&painter, QRect(left, (height() - size.height()) / 2, size.width(), size.height()));
        content.setLeft(left + size.width() + 6);
        painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft, text());
    } else {
        painter.drawText(content, Qt::AlignCenter, text());
    }
}

SoftIconButton::SoftIconButton(const QString& symbol, const QString& help, QWidget* parent)
    : QToolButton(parent), symbol_(symbol)
{
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(34, 34);
}

void SoftIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, isDown() ? QColor(0, 0, 0, 20) : QColor(255, 255, 255, 143));
    painter.setPen(QPen(Theme::blLine(), 1));
    painter.drawPath(path);
    const QPixmap glyph = Icons::pixmap(symbol_, Theme::blText(), 16, devicePixelRatioF());
    painter.drawPixmap((width() - 16) / 2, (height() - 16) / 2, glyph);
}
