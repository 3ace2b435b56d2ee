/*
 * Draws eight spokes whose darkest one moves on every 100 ms, a full turn in 800 ms. The timer
 * only asks for a repaint; the step is read from a shared clock while painting, so late ticks skip
 * steps instead of slowing the turn.
 */
#include "ui/main_window/BusySpinner.h"

#include "ui/components/Theme.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {
constexpr int spokes = 8;
constexpr int stepMilliseconds = 100;

// The clock starts on first use. 250 ms gives step 2, 850 ms wraps to step 0.
int currentStep()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return int((clock.elapsed() / stepMilliseconds) % spokes);
}
} // namespace

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    startTimer(stepMilliseconds);
}

void BusySpinner::timerEvent(QTimerEvent*)
{
    update();
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const int lead = currentStep();
    for (int i = 0; i < spokes; ++i) {
        // The leading spoke is darkest; the ones behind it fade out.
        const int behind = (lead - i + spokes) % spokes;
        // With lead 0, spoke 7 is one behind at alpha 0.89 and spoke 1 seven behind at 0.23.
        QPen pen(Theme::withAlpha(Theme::blSecondaryText(), 1.0 - behind * 0.11), 1.8, Qt::SolidLine,
                 Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / spokes);
        painter.drawLine(QPointF(0, -3.2), QPointF(0, -6.8));
        painter.restore();
    }
}
