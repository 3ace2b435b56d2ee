#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

class QWidget;

// The rows the item lists and the large-file browser place, one maker per kind, so that each list builds its
// rows the same way.
namespace ListRows {
QWidget* cleanupRow(Binding<CleanupItem> item, QWidget* parent);
// isExpanded outlives the rebuilds of the list (the window keeps it by item).
QWidget* appUninstallerRow(Binding<CleanupItem> item, Binding<bool> isExpanded, QWidget* parent);
QWidget* largeFileRow(Binding<CleanupItem> item, QWidget* parent);
QWidget* emptyState(bool isScanning, QWidget* parent);
} // namespace ListRows
