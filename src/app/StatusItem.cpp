#include "app/StatusItem.h"

#include <QIcon>
#include <QMenu>

SystemTrayStatusItem::SystemTrayStatusItem()
{
    connect(&icon_, &QSystemTrayIcon::activated, this, &StatusItem::activated);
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
