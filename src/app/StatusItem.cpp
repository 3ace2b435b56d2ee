/*
 * Forwards the status bar's requests to a Qt tray icon, relays its clicks as activated, and polls
 * every two seconds to turn a tray that appears or vanishes into a signal.
 */
#include "app/StatusItem.h"

#include <QIcon>
#include <QMenu>

SystemTrayStatusItem::SystemTrayStatusItem() : trayAvailable_(QSystemTrayIcon::isSystemTrayAvailable())
{
    connect(&icon_, &QSystemTrayIcon::activated, this, &StatusItem::activated);
    trayWatch_.setInterval(2000);
    connect(&trayWatch_, &QTimer::timeout, this, [this] {
        const bool available = QSystemTrayIcon::isSystemTrayAvailable();
        // Only a change against the last look is announced, so trayAvailable_ must be updated
        // before the signal goes out.
        if (available == trayAvailable_)
            return;
        trayAvailable_ = available;
        emit trayAvailabilityChanged(available);
    });
    trayWatch_.start();
}

void SystemTrayStatusItem::setIcon(const QIcon& icon)
{
    icon_.setIcon(icon);
}

void SystemTrayStatusItem::setToolTip(const QString& text)
{
    icon_.setToolTip(text);
}

void SystemTrayStatusItem::show()
{
    icon_.show();
}

bool SystemTrayStatusItem::isTrayAvailable() const
{
    // Asks afresh, so it can be ahead of trayAvailable_ until the next tick.
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QRect SystemTrayStatusItem::geometry() const
{
    return icon_.geometry();
}

void SystemTrayStatusItem::popUp(QMenu* menu, const QPoint& position)
{
    menu->popup(position);
}

std::unique_ptr<StatusItem> SystemTrayStatusItem::create()
{
    return std::make_unique<SystemTrayStatusItem>();
}
