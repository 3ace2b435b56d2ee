#include "ui/main_window/ListRows.h"

#include "engine/Localization.h"
#include "ui/components/EmptyStateView.h"

#include <QLabel>

// Plain stand-ins until the row components are available; each maker is the one place that names its row.
namespace ListRows {

namespace {
QWidget* standIn(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumHeight(40);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

QWidget* cleanupRow(Binding<CleanupItem> item, QWidget* parent)
{
    const CleanupItem value = item();
    return standIn(value.title + QStringLiteral("  ") + formattedBytes(value.bytes), parent);
}

QWidget* appUninstallerRow(Binding<CleanupItem> item, Binding<bool>, QWidget* parent)
{
    const CleanupItem value = item();
    return standIn(value.title + QStringLiteral("  ") + formattedBytes(value.bytes), parent);
}

QWidget* largeFileRow(Binding<CleanupItem> item, QWidget* parent)
{
    const CleanupItem value = item();
    return standIn(value.title + QStringLiteral("  ") + formattedBytes(value.bytes), parent);
}

QWidget* emptyState(bool isScanning, QWidget* parent)
{
    return new EmptyStateView(isScanning, parent);
}

} // namespace ListRows
