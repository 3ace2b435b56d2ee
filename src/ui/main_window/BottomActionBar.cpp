/*
 * Builds the bar's widgets once and lets refresh() choose their texts, visibility and enabled
 * state from the selected module and the store. Store signals and module changes all lead to that
 * one method, which works everything out again, so it does not matter which signal comes first.
 * The buttons do no work here: two call into the context, and two set a flag in the window state
 * that other code acts on.
 */
#include "ui/main_window/BottomActionBar.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"
#include "ui/main_window/BusySpinner.h"
#include "ui/main_window/CleanConfirmation.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Works on a copy of the label's own palette, so every role but the text colour is kept.
QPalette secondary(QPalette palette)
{
    palette.setColor(QPalette::WindowText, Theme::blSecondaryText());
    return palette;
}

QPushButton* borderedButton(const QString& name, const QString& symbol, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(Icons::icon(symbol, Theme::blText(), 14), text, parent);
    button->setObjectName(name);
    button->setFont(Theme::font(13));
    return button;
}

PrimaryActionButton* primaryButton(const QString& name, const QString& symbol, const QString& text,
                                   QWidget* parent)
{
    auto* button = new PrimaryActionButton(text, parent);
    button->setObjectName(name);
    button->setIcon(Icons::icon(symbol, Qt::white, 14));
    button->setIconSize({14, 14});
    return button;
}
} // namespace

BottomActionBar::BottomActionBar(PanelContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("bottomActionBar"));

    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(24, 14, 24, 14);
    row_->setSpacing(14);

    // A symbol and a text side by side, 13 points medium, secondary colour.
    auto* summary = new QWidget(this);
    summary->setObjectName(QStringLiteral("summaryLabel"));
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(6);
    summaryIcon_ = new QLabel(summary);
    summaryText_ = new QLabel(summary);
    summaryText_->setObjectName(QStringLiteral("summaryText"));
    summaryText_->setFont(Theme::font(13, QFont::Medium));
    summaryText_->setPalette(secondary(summaryText_->palette()));
    summaryRow->addWidget(summaryIcon_);
    summaryRow->addWidget(summaryText_);
    row_->addWidget(summary);

    spinner_ = new BusySpinner(this);
    row_->addWidget(spinner_);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("progressText"));
    progress_->setFont(Theme::font(12, QFont::Medium));
    progress_->setPalette(secondary(progress_->palette()));
    progress_->setWordWrap(false);
    progress_->setTextFormat(Qt::PlainText);
    // One line; a long stage text is cut rather than widening the bar.
    progress_->setMinimumWidth(0);
    // Ignored drops the text's width from the layout's reckoning, so the label gets only the room
    // that is left.
    progress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row_->addWidget(progress_, 1);
    row_->addStretch(1);
    // The summary, spinner and progress line hold indices 0 to 2, so this is 3. The buttons are
    // appended after it and leave it valid; an item inserted before it would make refresh()
    // stretch the wrong one.
    stretchIndex_ = row_->count() - 1;

    settings_ = borderedButton(QStringLiteral("loginItemsSettingsButton"), QStringLiteral("gearshape"),
                               L::tr("系统登录项"), this);
    // The handlers hold the context by reference, so it must outlive the bar.
    connect(settings_, &QPushButton::clicked, this, [&context] { context.openLoginItemsSettings(); });
    row_->addWidget(settings_);
    rescan_ = primaryButton(QStringLiteral("refreshScanButton"), QStringLiteral("arrow.clockwise"), QString(),
                            this);
    connect(rescan_, &QPushButton::clicked, this, [&context] { context.beginScan(); });
    row_->addWidget(rescan_);

    preview_ = borderedButton(QStringLiteral("previewButton"), QStringLiteral("list.bullet.rectangle"),
                              QString(), this);
    connect(preview_, &QPushButton::clicked, this, [&context] { context.state.setShowingPreview(true); });
    row_->addWidget(preview_);
    clean_ = primaryButton(QStringLiteral("cleanButton"), QStringLiteral("sparkles"), QString(), this);
    // Only raises the flag; the clean itself starts from the confirmation that the flag brings up.
    connect(clean_, &QPushButton::clicked, this, [&context] { context.state.setConfirmingClean(true); });
    row_->addWidget(clean_);

    CleanerStore* store = &context.store;
    // The braced list needs a single pointer type, so a signal with other parameters must be
    // connected on its own.
    for (auto signal : {&CleanerStore::resultsChanged, &CleanerStore::isScanningChanged,
                        &CleanerStore::isCleaningChanged, &CleanerStore::scanStageChanged})
        connect(store, signal, this, &BottomActionBar::refresh);
    connect(store, &CleanerStore::selectionChanged, this, &BottomActionBar::refresh);
    connect(&context.state, &WindowState::selectedModuleChanged, this, &BottomActionBar::refresh);
    // Several texts and both changing icons are still empty here; this first call fills them.
    refresh();
}

void BottomActionBar::refresh()
{
    const CleanerStore& store = context_.store;
    const CleanerModule module = context_.state.selectedModule();
    // Scanning and cleaning both count as busy: either one shows the progress line and disables
    // rescan and clean.
    const bool busy = store.isScanning() || store.isCleaning();
    const bool loginItems = module == CleanerModule::performance;
    const bool memory = module == CleanerModule::memoryOptimization;

    QString symbol;
    if (loginItems) {
        const auto& items = store.startupItems();
        // Counted anew on each refresh: with three startup items of which two are enabled, the
        // summary shows 2.
        const auto enabled =
            std::count_if(items.begin(), items.end(), [](const StartupItem& item) { return item.isEnabled; });
        symbol = QStringLiteral("power.circle.fill");
        summaryText_->setText(L::tr("已启用 %d 项", {int64_t(enabled)}));
    } else {
        symbol = QStringLiteral("checkmark.circle.fill");
        summaryText_->setText(L::tr("当前选择 %@", {formattedBytes(store.selectedBytes(module))}));
    }
    // The pixmap is drawn again only when the symbol changes. The remembered name starts empty, so
    // the first refresh always draws it.
    if (symbol != summarySymbol_) {
        summarySymbol_ = symbol;
        summaryIcon_->setPixmap(Icons::pixmap(symbol, Theme::blSecondaryText(), 14, devicePixelRatioF()));
    }

    // Hidden widgets take no room in the row, so an idle bar closes up around the summary.
    spinner_->setVisible(busy);
    progress_->setVisible(busy);
    if (busy)
        progress_->setText(store.isScanning() ? store.scanStage()
                           : loginItems       ? L::tr("正在更新启动项...")
                                              : L::tr("正在清理选中项目..."));
    // The stretch takes the room the progress line leaves.
    row_->setStretch(stretchIndex_, busy ? 0 : 1);

    settings_->setVisible(loginItems);
    rescan_->setVisible(loginItems);
    // While a clean runs, the button keeps its normal text and is merely disabled; the scanning
    // text appears for a scan alone.
    rescan_->setText(store.isScanning() ? L::tr("扫描中...") : L::tr("刷新"));
    rescan_->setEnabled(!busy);

    preview_->setVisible(!loginItems);
    clean_->setVisible(!loginItems);
    preview_->setText(memory ? L::tr("预览项目") : L::tr("预览文件"));
    // Asks with the filter that lets all items pass, so a page filter that hides every row does
    // not disable the preview.
    preview_->setEnabled(!store.itemIndices(module, CleanupFilter::all).empty());
    const QString cleanSymbol = memory ? QStringLiteral("memorychip") : QStringLiteral("sparkles");
    // Works like the summary symbol: the icon is set on the first refresh and then only when
    // moving to or from the memory page.
    if (cleanSymbol != cleanSymbol_) {
        cleanSymbol_ = cleanSymbol;
        clean_->setIcon(Icons::icon(cleanSymbol, Qt::white, 14));
    }
    clean_->setText(store.isCleaning() ? CleanTexts::actionInProgressTitle(module)
                                       : CleanTexts::actionTitle(module));
    // With nothing selected there is nothing to confirm, and during a scan or clean a second run
    // must not be asked for.
    clean_->setEnabled(store.selectedItemCount(module) > 0 && !busy);
}

void BottomActionBar::paintEvent(QPaintEvent*)
{
    // A light translucent material under the bar and a hairline along its top edge.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 110));
    // Drawn after the translucent fill, which would otherwise lighten the line.
    painter.fillRect(QRect(0, 0, width(), 1), Theme::blLine());
}
