#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <memory>

class QIcon;
class QMenu;

// The icon in the desktop's system tray, as the status bar controller uses it. Tests put a fake in place
// of the real QSystemTrayIcon.
class StatusItem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void show() = 0;
    // Whether the desktop has a tray that shows the item at all.
    virtual bool isTrayAvailable() const = 0;
    // Where the icon sits on screen; empty when the tray does not say.
    virtual QRect geometry() const = 0;
    // Shows the menu at a global position; the menu deletes itself when it closes.
    virtual void popUp(QMenu* menu, const QPoint& position) = 0;

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    // The desktop's tray came or went (its host started or ended).
    void trayAvailabilityChanged(bool available);
};

using StatusItemFactory = std::function<std::unique_ptr<StatusItem>()>;

class SystemTrayStatusItem final : public StatusItem
{
    Q_OBJECT
public:
    SystemTrayStatusItem();

    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void show() override;
    bool isTrayAvailable() const override;
    QRect geometry() const override;
    void popUp(QMenu* menu, const QPoint& position) override;

    static std::unique_ptr<StatusItem> create();

private:
    QSystemTrayIcon icon_;
    // Qt announces no change of the tray's availability, so it is looked at now and then.
    QTimer trayWatch_;
    bool trayAvailable_ = false;
};
