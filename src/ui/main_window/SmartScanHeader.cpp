/*
 * Builds the card once and afterwards only changes the values in its widgets. Seven store signals
 * feed one ShownRefresh, which merges a burst of them into a single refresh() per event loop pass.
 * That refresh passes the store's state and the selected module on to the ring, the texts, the
 * warning and the pills. The scan button is left out because it follows the store by itself.
 */
#include "ui/main_window/SmartScanHeader.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/PermissionInlineWarning.h"
#include "ui/components/StatusPill.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ProgressRing.h"
#include "ui/main_window/ScanButton.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SmartScanHeader::SmartScanHeader(PanelContext& context, QWidget* parent)
    : GlassPanel(8, parent), context_(context)
{
    setObjectName(QStringLiteral("smartScanHeader"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(22, 22, 22, 22);
    row->setSpacing(22);
    // figuresPart() also sets the widget pointers that refresh() uses without a null check, so it
    // must run before the first refresh. Its stretch of 1 gives it the spare width.
    row->addWidget(figuresPart(), 1);

    row->addSpacing(12);
    row->addWidget(
        new ScanButton(context, L::tr(QStringLiteral("开始扫描")), QStringLiteral("play.fill"), this), 0,
        Qt::AlignVCenter);

    const CleanerStore* store = &context.store;
    // Becomes a child of this panel and is deleted with it.
    auto* refresher = new ShownRefresh(this, [this] { refresh(); });
    // The braced list compiles only while all these signals have the same member pointer type; a
    // signal with another signature needs a watch() call of its own.
    for (auto signal :
         {&CleanerStore::isScanningChanged, &CleanerStore::scanProgressChanged, &CleanerStore::resultsChanged,
          &CleanerStore::statusMessageChanged, &CleanerStore::permissionHintsChanged,
          &CleanerStore::lastScanLabelChanged, &CleanerStore::activeModuleChanged})
        refresher->watch(store, signal);
    // Called directly, since a change reported while the card is still hidden would only mark it
    // stale.
    refresh();
}

QWidget* SmartScanHeader::figuresPart()
{
    auto* part = new QWidget(this);
    part->setObjectName(QStringLiteral("smartScanFigures"));
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(22);
    ring_ = new ProgressRing(context_, part);
    row->addWidget(ring_, 0, Qt::AlignVCenter);

    // Centred beside the ring, however tall the ring and the column are.
    texts_ = new QVBoxLayout;
    texts_->setSpacing(14);
    // This stretch and the one at the end share the spare height, which centres the texts between
    // them.
    texts_->addStretch();
    auto* title = PanelText::symbolText(QStringLiteral("checkmark.seal.fill"), Theme::color(Tint::green),
                                        QString(), Theme::font(18, QFont::DemiBold), Theme::blText(), part,
                                        PanelText::Wrapping::wraps);
    title->setObjectName(QStringLiteral("headerTitle"));
    // refresh() writes to the label inside the symbol row, so symbolText() must keep providing an
    // ElidedLabel child.
    title_ = title->findChild<ElidedLabel*>();
    texts_->addWidget(title);

    status_ = PanelText::lines(QString(), 2, Theme::font(13), Theme::blSecondaryText(), part);
    status_->setObjectName(QStringLiteral("statusMessage"));
    texts_->addWidget(status_);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(10);
    pills->addWidget(new StatusPill(L::tr(QStringLiteral("磁盘状态")), L::tr(QStringLiteral("良好")),
                                    Tint::green, QStringLiteral("internaldrive"), part));
    // Created with an empty value that the constructor's refresh() fills; the same goes for the
    // last-scan pill.
    itemCount_ = new StatusPill(L::tr(QStringLiteral("可处理项")), QString(), Tint::cyan,
                                QStringLiteral("shield"), part);
    pills->addWidget(itemCount_);
    lastScan_ = new StatusPill(L::tr(QStringLiteral("上次扫描")), QString(), Tint::orange,
                               QStringLiteral("clock"), part);
    pills->addWidget(lastScan_);
    pills->addStretch();
    texts_->addLayout(pills);
    texts_->addStretch();
    row->addLayout(texts_, 1);
    return part;
}

void SmartScanHeader::refresh()
{
    const CleanerStore& store = context_.store;
    const CleanerModule module = context_.state.selectedModule();
    // The ring has no connection to the store, so this call is what keeps it current.
    ring_->refresh();
    title_->setText(headline(store, module));
    status_->setText(store.statusMessage());

    // The warning stands under the status line.
    PermissionInlineWarning::keepInStep(warning_, store.permissionLimitations(module),
                                        context_.openFullDiskAccessSettings, texts_,
                                        texts_->indexOf(status_) + 1);
    // Counts the selected module's items under the filter "all", so a filter chosen elsewhere does
    // not change the number.
    itemCount_->setValue(QString::number(store.itemIndices(module, CleanupFilter::all).size()));
    lastScan_->setValue(store.lastScanLabel());
}

QString SmartScanHeader::headline(const CleanerStore& store, CleanerModule module)
{
    // Same order of tests as ProgressRing::figuresFor(), so headline and ring agree on the state;
    // change both together. The empty test looks at the whole store, the size at the given module.
    if (store.isScanning())
        return L::tr(QStringLiteral("正在扫描 %@"), {title(module)});
    if (store.cleanupItems().empty())
        return L::tr(QStringLiteral("准备好后开始扫描你的 Mac"));
    return L::tr(QStringLiteral("发现 %@ 可安全处理项目"), {formattedBytes(store.cleanableBytes(module))});
}
