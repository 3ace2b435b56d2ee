/*
 * Shows a title and value on one line over a bar whose fill follows a level. The row only passes
 * the raw level on to the bar; clamping happens at paint time in fillWidth(), so the constructor
 * and setFigure() need no checks of their own.
 */
#include "ui/components/MetricRow.h"

#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// The 6-point track with its coloured fill from the leading end.
class LevelBar : public QWidget
{
public:
    LevelBar(double level, const QColor& color, QWidget* parent)
        : QWidget(parent), level_(level), color_(color)
    {
        setObjectName(QStringLiteral("levelBar"));
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {100, 6}; }
    QSize minimumSizeHint() const override { return {0, 6}; }
    void setLevel(double level)
    {
        // Stored unclamped; the repaint applies the limits.
        level_ = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Half the height as radius gives fully round ends, 3 for the fixed height of 6.
        Theme::paintRounded(painter, rect(), height() / 2.0, Theme::withAlpha(Qt::black, 0.07));
        // A track narrower than the 8-point minimum shows as much of the fill as it has room for.
        const int fill = qRound(MetricRow::fillWidth(level_, width()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawRoundedRect(QRectF(0, 0, fill, height()), height() / 2.0, height() / 2.0);
    }

private:
    double level_;
    QColor color_;
};
} // namespace

double MetricRow::fillWidth(double level, double trackWidth)
{
    // Comparisons with NaN are false, so it fails both tests and falls through to 0. A plain
    // std::clamp would let it pass.
    const double clamped = level > 1 ? 1.0 : (level >= 0 && level <= 1 ? level : 0.0);
    // With a track of 200, level 0.5 gives 100, level 1.7 gives 200, and level 0.01 gives 2, which
    // is raised to 8. Level 0 also yields 8, so the bar is never quite empty.
    return std::max(trackWidth * clamped, 8.0);
}

MetricRow::MetricRow(const QString& title, const QString& value, double level, const QColor& color,
                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("metricRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* caption = Theme::label(title, Theme::font(13, QFont::Medium), {}, this);
    caption->setObjectName(QStringLiteral("title"));
    caption->setWordWrap(true);
    value_ = Theme::label(value, Theme::font(12, QFont::Bold), Theme::blSecondaryText(), this);
    value_->setObjectName(QStringLiteral("value"));
    // The caption takes the spare width and wraps, while the value keeps its own width at the
    // right.
    line->addWidget(caption, 1);
    line->addWidget(value_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(line);
    bar_ = new LevelBar(level, color, this);
    column->addWidget(bar_);
}

void MetricRow::setFigure(const QString& value, double level)
{
    value_->setText(value);
    // bar_ is declared as QWidget because LevelBar is local to this source file. The cast holds as
    // long as the constructor's LevelBar is the only thing ever assigned to it.
    static_cast<LevelBar*>(bar_)->setLevel(level);
}

MetricRow::MetricRow(const QString& title, const QString& value, double level, Tint color, QWidget* parent)
    : MetricRow(title, value, level, Theme::color(color), parent)
{
}
