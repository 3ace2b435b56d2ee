#pragma once

#include <QString>

class QWidget;

// The confirmation before a change: "取消" first, then the action. Blocks until the user answers and tells
// whether the action was chosen. The box belongs to the anchor's window, so the anchor itself may be
// destroyed while it is open (a page rebuilt by a store change); callers must not touch the anchor
// afterwards without checking that it still exists.
namespace ConfirmationAlert {
bool ask(QWidget* anchor, const QString& title, const QString& message, const QString& action,
         bool destructive);
} // namespace ConfirmationAlert
