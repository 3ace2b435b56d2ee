#pragma once

#include "app/StatusItem.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <memory>

// Stands in for the tray icon: records what the controller sets and the menus it pops up, and clicks
// like a user.
class FakeStatusItem final : public StatusItem
{
    Q_OBJECT
public:
    void setIcon(const QIcon& newIcon) override { icon = newIcon; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void show() override { shown = true; }
    bool isTrayAvailable() const override { return trayAvailable; }
    QRect geometry() const override { return iconGeometry; }
    void popUp(QMenu* menu, const QPoint& position) override
    {
        lastMenu = menu;
        lastMenuPosition = position;
        ++menusShown;
    }

    void click(QSystemTrayIcon::ActivationReason reason) { emit activated(reason); }
    // The tray host starts or ends.
    void setTrayAvailable(bool available)
    {
        trayAvailable = available;
        emit trayAvailabilityChanged(available);
    }

    QIcon icon;
    QString toolTip;
    bool shown = false;
    bool trayAvailable = true;
    QRect iconGeometry;
    QPointer<QMenu> lastMenu;
    QPoint lastMenuPosition;
    int menusShown = 0;
};

// Hands out fake status items and keeps a pointer to the last one.
struct FakeStatusItemFactory
{
    bool trayAvailable = true;
    int made = 0;
    FakeStatusItem* last = nullptr;

    StatusItemFactory function()
    {
        return [this] {
            auto item = std::make_unique<FakeStatusItem>();
            item->trayAvailable = trayAvailable;
            last = item.get();
            ++made;
            return std::unique_ptr<StatusItem>(std::move(item));
        };
    }
};
