#pragma once

#include "app/StatusItem.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QWidget;

// Keeps the tray icon for the life of the process: a left click brings the main window back, a right
// click opens a menu to open the window or quit. When the tray goes away while no window is open, the
// window comes back. GUI thread only.
class StatusBarController : public QObject
{
    Q_OBJECT
public:
    explicit StatusBarController(StatusItemFactory makeStatusItem = SystemTrayStatusItem::create);

    // The process's own controller, created on first use and never released.
    static StatusBarController& shared();

    // Opens a new main window. Set by the bridge of the window shown most recently.
    std::function<void()> openMainWindow;
    // How "Quit" ends the application; tests replace it.
    std::function<void()> quitApplication;

    StatusItem* statusItem() const { return statusItem_.get(); }
    // Creates and shows the status item; does nothing once it exists.
    void installStatusItem();
    // Whether closing the last window may leave the process running: only while a tray shows the item.
    bool keepsApplicationAlive() const;

    void handleStatusItemClick(QSystemTrayIcon::ActivationReason reason);
    // Brings the main window to the front, opening one when none is left: the status item's click, the
    // reopen request and a second start of the program all come here.
    void showMainWindow();
    void terminateApp();

    // The first application window that can be the main window; never a tray or status window.
    static QWidget* mainWindow();

private:
    void showContextMenu();
    QPoint menuPosition(const QMenu& menu) const;

    StatusItemFactory makeStatusItem_;
    std::unique_ptr<StatusItem> statusItem_;
};
