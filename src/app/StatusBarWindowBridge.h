#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class StatusBarController;

// An invisible, zero-size child of a main window. Each time it is shown it hands the status bar controller
// a way to open a new window of the window's group, so that a click on the status item can bring a
// window back after the last one was closed.
class StatusBarWindowBridge final : public QWidget
{
    Q_OBJECT
public:
    using OpenWindow = std::function<void(const QString& identifier)>;

    StatusBarWindowBridge(StatusBarController& controller, OpenWindow openWindow, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    StatusBarController& controller_;
    OpenWindow openWindow_;
};
