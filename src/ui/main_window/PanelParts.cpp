#include "ui/main_window/PanelParts.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Theme.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace PanelParts {

namespace {
// Stand-in until the shared component is available: its texts in a plain box.
QWidget* plainRow(const QStringList& texts, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    for (const QString& part : texts)
        layout->addWidget(text(part, Theme::font(12), row));
    layout->addStretch();
    return row;
}
} // namespace

QWidget* metricRow(const QString& title, const QString& value, double, Tint, QWidget* parent)
{
    return plainRow({title, value}, parent);
}

QWidget* emptyState(bool isScanning, QWidget* parent)
{
    return plainRow({isScanning ? L::tr("正在读取文件系统...") : L::tr("暂无结果")}, parent);
}

QWidget* memoryMetricCard(const QString& title, const QString& value, const QString&, Tint, QWidget* parent)
{
    return plainRow({value, title}, parent);
}

QWidget* memoryAppRow(const MemoryApp& app, std::function<void(const MemoryApp&)> onQuit, QWidget* parent)
{
    QWidget* row = plainRow({app.name, formattedBytes(app.bytes)}, parent);
    auto* quit = new QPushButton(L::tr("退出应用"), row);
    quit->setObjectName(QStringLiteral("quitButton"));
    QObject::connect(quit, &QPushButton::clicked, row, [app, onQuit] { onQuit(app); });
    row->layout()->addWidget(quit);
    return row;
}

QWidget* startupItemRow(const StartupItem& item, bool isWorking,
                        std::function<void(const StartupItem&, bool enabled)> onSetEnabled, QWidget* parent)
{
    QWidget* row = plainRow({item.name, item.label}, parent);
    auto* change = new QPushButton(item.isEnabled ? L::tr("禁用") : L::tr("恢复"), row);
    change->setObjectName(QStringLiteral("changeButton"));
    change->setEnabled(!isWorking);
    QObject::connect(change, &QPushButton::clicked, row,
                     [item, onSetEnabled] { onSetEnabled(item, !item.isEnabled); });
    row->layout()->addWidget(change);
    return row;
}

QWidget* cleanupList(PanelContext& context, const QString& title, QWidget* parent)
{
    const CleanerModule module = context.state.selectedModule();
    auto* card = new GlassPanel(8, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(text(title, Theme::font(17, QFont::DemiBold), card));
    header->addStretch();
    header->addWidget(text(L::tr("%d 项已选择", {int(context.store.selectedItems(module).size())}),
                           Theme::font(12, QFont::Medium), card, Theme::blSecondaryText()));
    column->addLayout(header);
    const auto indices = context.store.itemIndices(module, context.state.selectedFilter());
    for (int index : indices) {
        const CleanupItem& item = context.store.cleanupItems().at(size_t(index));
        column->addWidget(plainRow({item.title, formattedBytes(item.bytes)}, card));
    }
    if (indices.empty())
        column->addWidget(emptyState(context.store.isScanning(), card));
    return card;
}

QLabel* text(const QString& content, const QFont& font, QWidget* parent, std::optional<QColor> color)
{
    auto* label = new QLabel(content, parent);
    label->setFont(font);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::blLine());
    line->setPalette(palette);
    return line;
}

} // namespace PanelParts
