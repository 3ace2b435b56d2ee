/*
 * Queues both calls to the status bar controller on zero timers, so callers return before it acts.
 */
#include "app/AppDelegate.h"

#include "app/StatusBarController.h"

#include <QTimer>

AppDelegate::AppDelegate(StatusBarController& statusBar, QObject* parent)
    : QObject(parent), statusBar_(statusBar)
{
}

void AppDelegate::start()
{
    QTimer::singleShot(0, this, [this] { statusBar_.installStatusItem(); });
}

void AppDelegate::applicationReopened()
{
    // The context argument drops the pending call if this delegate is destroyed first.
    QTimer::singleShot(0, this, [this] { statusBar_.showMainWindow(); });
}
