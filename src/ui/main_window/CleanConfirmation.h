#pragma once

#include "engine/Models.h"

#include <QString>
#include <functional>

class CleanerStore;
class QMessageBox;
class QWidget;

// The texts of the clean button and of the confirmation before a clean. The memory page asks for a memory
// release; every other page, the trash and the smart scan included, cleans files.
namespace CleanTexts {
QString actionTitle(CleanerModule module);
QString actionInProgressTitle(CleanerModule module);
QString confirmationTitle(CleanerModule module);
QString confirmationMessage(const CleanerStore& store, CleanerModule module);
// "Risk level: Safe 2 items, Caution 1 items." over the selected items, risks in their fixed order; empty
// when nothing is selected.
QString selectedRiskSummary(const CleanerStore& store, CleanerModule module);
} // namespace CleanTexts

// The window-modal confirmation alert: Cancel first, then the destructive clean. onClean runs only for the
// clean button; the alert deletes itself once closed.
QMessageBox* makeCleanConfirmation(const CleanerStore& store, CleanerModule module,
                                   std::function<void()> onClean, QWidget* parent);
