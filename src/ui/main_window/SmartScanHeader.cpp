#include "ui/main_window/SmartScanHeader.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/ElidedLabel.h"
#include "ui/main_window/LiveSection.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelParts.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ProgressRing.h"
#include "ui/main_window/ScanButton.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SmartScanHeader::SmartScanHeader(PanelContext& context, QWidget* parent) : GlassPanel(8, parent)
{
    setObjectName(QStringLiteral("smartScanHeader"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(22, 22, 22, 22);
    row->setSpacing(22);
    // The ring and the texts are read-only and made again on a change; the button stays.
    auto* figures =
        new LiveSection([&context](QWidget* parent) { return figuresPart(context, parent); }, this);
    const CleanerStore* store = &context.store;
    for (auto signal :
         {&CleanerStore::isScanningChanged, &CleanerStore::scanProgressChanged, &CleanerStore::resultsChanged,
          &CleanerStore::statusMessageChanged, &CleanerStore::permissionHintsChanged,
          &CleanerStore::lastScanLabelChanged, &CleanerStore::activeModuleChanged})
        figures->watch(store, signal);
    row->addWidget(figures, 1);

    row->addSpacing(12);
    row->addWidget(
        new ScanButton(context, L::tr(QStringLiteral("开始扫描")), QStringLiteral("play.fill"), this), 0,
        Qt::AlignVCenter);
}

QWidget* SmartScanHeader::figuresPart(PanelContext& context, QWidget* parent)
{
    const CleanerStore& store = context.store;
    const CleanerModule module = context.state.selectedModule();
    auto* part = new QWidget(parent);
    part->setObjectName(QStringLiteral("smartScanFigures"));
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(22);
    row->addWidget(new ProgressRing(context, part), 0, Qt::AlignVCenter);

    // Centred beside the ring, however tall the ring and the column are.
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    column->addStretch();
    auto* title = PanelText::symbolText(QStringLiteral("checkmark.seal.fill"), Theme::color(Tint::green),
                                        headline(store, module), Theme::font(18, QFont::DemiBold),
                                        Theme::blText(), part, PanelText::Wrapping::wraps);
    title->setObjectName(QStringLiteral("headerTitle"));
    column->addWidget(title);

    auto* status =
        PanelText::lines(store.statusMessage(), 2, Theme::font(13), Theme::blSecondaryText(), part);
    status->setObjectName(QStringLiteral("statusMessage"));
    column->addWidget(status);

    const auto limitations = store.permissionLimitations(module);
    if (!limitations.empty())
        column->addWidget(
            PanelParts::permissionWarning(limitations, context.openFullDiskAccessSettings, part));

    auto* pills = new QHBoxLayout;
    pills->setSpacing(10);
    pills->addWidget(PanelParts::statusPill(L::tr(QStringLiteral("磁盘状态")), L::tr(QStringLiteral("良好")),
                                            Tint::green, QStringLiteral("internaldrive"), part));
    pills->addWidget(
        PanelParts::statusPill(L::tr(QStringLiteral("可处理项")),
                               QString::number(store.itemIndices(module, CleanupFilter::all).size()),
                               Tint::cyan, QStringLiteral("shield"), part));
    pills->addWidget(PanelParts::statusPill(L::tr(QStringLiteral("上次扫描")), store.lastScanLabel(),
                                            Tint::orange, QStringLiteral("clock"), part));
    pills->addStretch();
    column->addLayout(pills);
    column->addStretch();
    row->addLayout(column, 1);
    return part;
}

QString SmartScanHeader::headline(const CleanerStore& store, CleanerModule module)
{
    if (store.isScanning())
        return L::tr(QStringLiteral("正在扫描 %@"), {title(module)});
    if (store.cleanupItems().empty())
        return L::tr(QStringLiteral("准备好后开始扫描你的 Mac"));
    return L::tr(QStringLiteral("发现 %@ 可安全处理项目"), {formattedBytes(store.cleanableBytes(module))});
}
