#include "ui/main_window/ListRows.h"

#include "engine/Localization.h"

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
    auto* label =
        standIn(isScanning ? L::tr(QStringLiteral("正在读取文件系统...")) : L::tr(QStringLiteral("暂无结果")),
                parent);
    static_cast<QLabel*>(label)->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace ListRows
