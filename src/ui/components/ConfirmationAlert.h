#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// The confirmation before a change: "取消" first, then the action. Blocks until the user answers and tells
// whether the action was chosen. The box belongs to the anchor's window, so the anchor itself may be
// destroyed while it is open (a row whose item a rescan dropped); callers must not touch the anchor
// afterwards without checking that it still exists.
namespace ConfirmationAlert {
// The box itself, not yet shown, for callers that open it without blocking. Its buttons are named
// "cancelButton" and "confirmButton"; Escape cancels, and so does Return when the action is destructive.
QMessageBox* make(QWidget* parent, const QString& title, const QString& message, const QString& action,
                  bool destructive);
bool ask(QWidget* anchor, const QString& title, const QString& message, const QString& action,
         bool destructive);
} // namespace ConfirmationAlert
