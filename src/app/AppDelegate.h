#pragma once

#include <QObject>

class StatusBarController;

// Installs the status item once launching has finished, and brings the window back when the desktop asks
// the application to reopen (a click on its Dock icon).
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(StatusBarController& statusBar, QObject* parent = nullptr);

    // Called once the event loop runs; the status item is installed on a later turn of it.
    void start();
    // The desktop asked to reopen the application: the window comes back as on a click on the status item.
    void applicationReopened();

private:
    StatusBarController& statusBar_;
};
