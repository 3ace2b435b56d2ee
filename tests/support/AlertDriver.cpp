/*
 * Looks for a visible modal message box with single-shot timers, which the box's own event loop
 * keeps serving. After 300 retries 10 ms apart, about three seconds, it gives up without a word.
 */
#include "support/AlertDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {
void poll(const QString& buttonName, std::function<void(QMessageBox&)> inspect, int attempts)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        if (attempts > 0)
            QTimer::singleShot(10, [=] { poll(buttonName, inspect, attempts - 1); });
        return;
    }
    if (inspect)
        inspect(*box);
    // Without such a button the box is rejected, so its event loop still ends.
    if (auto* button = box->findChild<QAbstractButton*>(buttonName))
        button->click();
    else
        box->reject();
}
} // namespace

void answerNextAlert(const QString& buttonName, std::function<void(QMessageBox&)> inspect)
{
    QTimer::singleShot(0, [=] { poll(buttonName, inspect, 300); });
}
