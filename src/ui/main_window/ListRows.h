#pragma once

class QWidget;

// The rows the lists share beside their item rows.
namespace ListRows {
QWidget* emptyState(bool isScanning, QWidget* parent);
} // namespace ListRows
