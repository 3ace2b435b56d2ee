#include "ui/main_window/ListRows.h"

#include "engine/Localization.h"
#include "ui/components/AppUninstallerRow.h"
#include "ui/components/CleanupRow.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/LargeFileRow.h"

// Each maker is the one place that names its row.
namespace ListRows {


QWidget* cleanupRow(Binding<CleanupItem> item, QWidget* parent)
{
    return new CleanupRow(std::move(item), parent);
}

QWidget* appUninstallerRow(Binding<CleanupItem> item, Binding<bool> isExpanded, QWidget* parent)
{
    return new AppUninstallerRow(std::move(item), std::move(isExpanded), parent);
}

QWidget* largeFileRow(Binding<CleanupItem> item, QWidget* parent)
{
    return new LargeFileRow(std::move(item), parent);
}

QWidget* emptyState(bool isScanning, QWidget* parent)
{
    return new EmptyStateView(isScanning, parent);
}

} // namespace ListRows
