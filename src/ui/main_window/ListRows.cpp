#include "ui/main_window/ListRows.h"

#include "engine/Localization.h"
#include "ui/components/AppUninstallerRow.h"
#include "ui/components/CleanupRow.h"
#include "ui/components/LargeFileRow.h"

#include <QLabel>

// Each maker is the one place that names its row.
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
    auto* label =
        standIn(isScanning ? L::tr(QStringLiteral("正在读取文件系统...")) : L::tr(QStringLiteral("暂无结果")),
                parent);
    static_cast<QLabel*>(label)->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace ListRows
