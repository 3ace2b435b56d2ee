/*
 * Maps a CleanupRisk to its title, symbol and tint, and renders them in two ways. As a widget, the
 * badge holds two labels that showRisk() fills, while paintEvent() draws only the backing under
 * them. For views that paint their rows, the static paint() draws backing, glyph and title itself,
 * in the size paintedSize() gives. The two ways share the mappings but not the layout: the margins
 * and spacing in the constructor and the constants padX, padY and gap hold the same numbers and
 * have to change together, or the two badges stop looking alike.
 */
#include "ui/components/RiskBadge.h"

#include "engine/Localization.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

QString title(CleanupRisk risk)
{
    switch (risk) {
    case CleanupRisk::safe:
        return L::tr(QStringLiteral("安全"));
    case CleanupRisk::cautious:
        return L::tr(QStringLiteral("谨慎"));
    case CleanupRisk::high:
        return L::tr(QStringLiteral("高风险"));
    case CleanupRisk::previewOnly:
        return L::tr(QStringLiteral("仅预览"));
    }
    // Reached only by a value outside the cases above, which gets an empty title.
    return {};
}

QString symbol(CleanupRisk risk)
{
    switch (risk) {
    case CleanupRisk::safe:
        return QStringLiteral("checkmark.shield");
    case CleanupRisk::cautious:
        return QStringLiteral("exclamationmark.triangle");
    case CleanupRisk::high:
        return QStringLiteral("xmark.shield");
    case CleanupRisk::previewOnly:
        return QStringLiteral("eye");
    }
    return {};
}

Tint tint(CleanupRisk risk)
{
    switch (risk) {
    case CleanupRisk::safe:
        return Tint::green;
    case CleanupRisk::cautious:
        return Tint::orange;
    case CleanupRisk::high:
        return Tint::red;
    case CleanupRisk::previewOnly:
        return Tint::gray;
    }
    return Tint::gray;
}

RiskBadge::RiskBadge(CleanupRisk risk, QWidget* parent) : QWidget(parent), risk_(risk)
{
    setObjectName(QStringLiteral("riskBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(3);
    const int glyph = Icons::glyphSize(10);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("riskSymbol"));
    icon_->setFixedSize(glyph, glyph);
    text_ = Theme::label(QString(), Theme::font(10, QFont::DemiBold), QColor(), this);
    text_->setObjectName(QStringLiteral("riskTitle"));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    // Comes last because it writes to both labels and reads the icon's fixed width.
    showRisk(risk);
}

void RiskBadge::setRisk(CleanupRisk risk)
{
    if (risk == risk_)
        return;
    risk_ = risk;
    showRisk(risk);
    // The labels repaint themselves when their content changes; the backing is painted from risk_
    // and needs its own request.
    update();
}

void RiskBadge::showRisk(CleanupRisk risk)
{
    const QColor colour = Theme::color(tint(risk));
    icon_->setPixmap(Icons::pixmap(symbol(risk), colour, icon_->width(), devicePixelRatioF()));
    text_->setText(title(risk));
    Theme::setTextColor(text_, colour);
    // The badge has no text of its own, so assistive tools get the title as its name.
    setAccessibleName(text_->text());
}

QString RiskBadge::text() const
{
    return text_->text();
}

namespace {
// The badge's layout: padding 6 by 3 around the glyph and the title, 3 apart.
constexpr int padX = 6;
constexpr int padY = 3;
constexpr int gap = 3;
} // namespace

// Adds up what the widget's layout would take. With a glyph of 12, a title 40 wide and a font
// height of 14, the badge is 6 + 6 + 12 + 3 + 40 = 67 wide and 3 + 3 + 14 = 20 high.
QSize RiskBadge::paintedSize(CleanupRisk risk)
{
    const QFontMetrics metrics(Theme::font(10, QFont::DemiBold));
    const int glyph = Icons::glyphSize(10);
    return {padX * 2 + glyph + gap + metrics.horizontalAdvance(title(risk)),
            padY * 2 + std::max(glyph, metrics.height())};
}

void RiskBadge::paint(QPainter& painter, const QPoint& topLeft, CleanupRisk risk, qreal pixelRatio)
{
    const QColor colour = Theme::color(tint(risk));
    const QRect badge(topLeft, paintedSize(risk));
    Theme::paintRounded(painter, badge, 6, Theme::withAlpha(colour, 0.12));
    const int glyph = Icons::glyphSize(10);
    // Centres the glyph in the height: 12 in a badge of 20 starts 4 below the top.
    painter.drawPixmap(badge.x() + padX, badge.y() + (badge.height() - glyph) / 2,
                       Icons::pixmap(symbol(risk), colour, glyph, pixelRatio));
    // The painter belongs to the caller, who gets the font and pen back as they were.
    painter.save();
    painter.setFont(Theme::font(10, QFont::DemiBold));
    painter.setPen(colour);
    painter.drawText(badge.adjusted(padX + glyph + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     title(risk));
    painter.restore();
}

void RiskBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 6, Theme::withAlpha(Theme::color(tint(risk_)), 0.12));
}
