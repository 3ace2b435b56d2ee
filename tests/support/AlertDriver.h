#pragma once

#include <QString>
#include <functional>

class QMessageBox;

// Answers the next modal message box from inside its own event loop: once it shows, inspect runs (it may
// also change the world around the box, e.g. delete the widget that opened it) and the button with the
// given object name is clicked.
void answerNextAlert(const QString& buttonName, std::function<void(QMessageBox&)> inspect = {});
