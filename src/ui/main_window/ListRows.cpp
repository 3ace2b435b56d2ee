/*
 * Makes the placeholder for an empty list under the given parent.
 */
#include "ui/main_window/ListRows.h"

#include "ui/components/EmptyStateView.h"

namespace ListRows {

QWidget* emptyState(bool isScanning, QWidget* parent)
{
    return new EmptyStateView(isScanning, parent);
}

} // namespace ListRows
