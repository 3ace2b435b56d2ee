#include "app/StatusBarWindowBridge.h"

#include "app/StatusBarController.h"

StatusBarWindowBridge::StatusBarWindowBridge(StatusBarController& controller, OpenWindow openWindow,
                                             QWidget* parent)
    : QWidget(parent), controller_(controller), openWindow_(std::move(openWindow))
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void StatusBarWindowBridge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A copy, not this widget: the opener must outlive the window that set it.
    controller_.openMainWindow = [open = openWindow_] { open(QStringLiteral("main")); };
}
