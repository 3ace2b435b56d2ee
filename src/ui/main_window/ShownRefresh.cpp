/*
 * Signals arrive in changed(), which marks a hidden panel stale, or else refreshes directly or
 * through a zero-interval timer. The event filter turns the stale mark into a refresh when the
 * panel gets its Show event.
 */
#include "ui/main_window/ShownRefresh.h"

#include <QEvent>
#include <QWidget>

ShownRefresh::ShownRefresh(QWidget* panel, std::function<void()> refresh, Timing timing)
    : QObject(panel), panel_(panel), refresh_(std::move(refresh)), timing_(timing)
{
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &ShownRefresh::run);
    panel_->installEventFilter(this);
}

void ShownRefresh::changed()
{
    if (!panel_->isVisible()) {
        stale_ = true;
        return;
    }
    if (timing_ == Timing::atOnce)
        run();
    else if (!pending_.isActive())
        pending_.start();
}

void ShownRefresh::run()
{
    // Drops a queued run that this one makes needless.
    pending_.stop();
    // Cleared before the callback, so a change marked during it is not lost.
    stale_ = false;
    refresh_();
}

bool ShownRefresh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::Show && stale_)
        run();
    return QObject::eventFilter(watched, event);
}
