/*
 * Builds the login-items page from a controls card and a list card, then keeps both in step with
 * the store. Three store signals lead to refresh(), which reads the store afresh and hands the
 * result to the refresh button, the enabled count and the keyed rows. The constructor calls it
 * once itself, so the first state is drawn the same way as later ones. User actions travel the
 * other way: the two buttons run callbacks taken from the context, and a row's switch goes to the
 * store's setStartupItem().
 */
#include "ui/main_window/LoginItemsPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/StartupItemRow.h"
#include "ui/components/Theme.h"
#include "ui/main_window/ListCard.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Disabled is what remains after counting the enabled items, so enabled plus disabled equals
// total: five items with three enabled give two disabled. An empty list gives three zeros.
StartupItemCounts startupItemCounts(const std::vector<StartupItem>& items)
{
    StartupItemCounts counts;
    counts.total = int(items.size());
    counts.enabled =
        int(std::count_if(items.begin(), items.end(), [](const auto& item) { return item.isEnabled; }));
    counts.disabled = counts.total - counts.enabled;
    return counts;
}

namespace {

// The layout passed in must not belong to another widget yet; setLayout() hands it to the panel,
// which owns it from then on.
GlassPanel* card(QWidget* parent, QLayout* content)
{
    auto* panel = new GlassPanel(8, parent);
    panel->setLayout(content);
    content->setContentsMargins(18, 18, 18, 18);
    return panel;
}

// Returns the card and passes its refresh button out through `refreshButton`, because refresh()
// must switch that button on and off later.
QWidget* controlsPanel(PanelContext& context, QWidget*& refreshButton, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    GlassPanel* panel = card(parent, row);
    panel->setObjectName(QStringLiteral("startupControlsPanel"));

    const QColor green = Theme::color(Tint::green);
    row->addWidget(
        new IconTile(QStringLiteral("power"), 24, green, Theme::withAlpha(green, 0.12), 52, 8, panel));
    // The stretch of 1 gives the spare width to the text, which keeps the buttons at the trailing
    // edge.
    row->addLayout(PanelText::titleBlock(L::tr("登录启动项"),
                                         L::tr("禁用后会移到 LaunchAgents.disabled，可随时恢复"),
                                         PanelText::Wrapping::wraps, panel)
                       .layout,
                   1);

    auto* settings = new QPushButton(L::tr("系统登录项"), panel);
    const int glyph = Icons::glyphSize(settings->font());
    settings->setIcon(Icons::icon(QStringLiteral("gearshape"), Theme::blText(), glyph));
    settings->setIconSize({glyph, glyph});
    settings->setObjectName(QStringLiteral("systemLoginItemsButton"));
    // The click handler holds its own copy of the callback taken at construction, so replacing the
    // one in the context later has no effect here. An unset callback makes the click do nothing.
    QObject::connect(settings, &QPushButton::clicked, [open = context.openLoginItemsSettings] {
        if (open)
            open();
    });
    row->addWidget(settings);

    auto* refresh = new SoftIconButton(QStringLiteral("arrow.clockwise"), L::tr("刷新启动项"), panel);
    refresh->setObjectName(QStringLiteral("startupRefreshButton"));
    refreshButton = refresh;
    QObject::connect(refresh, &SoftIconButton::clicked, [beginScan = context.beginScan] {
        if (beginScan)
            beginScan();
    });
    row->addWidget(refresh);
    return panel;
}

} // namespace

// The context is kept by reference and must outlive the panel.
LoginItemsPanel::LoginItemsPanel(PanelContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("loginItemsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(controlsPanel(context, refresh_, this));

    items_ = new ListCard(L::tr("启动项"), this);
    items_->setObjectName(QStringLiteral("startupItemsPanel"));
    // Created empty; refresh() writes the text.
    count_ = items_->setCount(QString());
    count_->setObjectName(QStringLiteral("enabledCount"));
    column->addWidget(items_);
    rows_ = std::make_unique<KeyedRows<StartupItemRow, QString>>(
        items_->column(), [](bool isScanning, QWidget* parent) {
            auto* empty = new EmptyStateView(isScanning, parent);
            empty->setObjectName(QStringLiteral("startupEmptyState"));
            empty->setMinimumHeight(120);
            return empty;
        });

    CleanerStore* store = &context.store;
    // The signals share one pointer type, which the braced list needs. Scanning and cleaning are
    // watched beside the results because both decide whether the controls are enabled.
    for (auto signal :
         {&CleanerStore::resultsChanged, &CleanerStore::isScanningChanged, &CleanerStore::isCleaningChanged})
        connect(store, signal, this, &LoginItemsPanel::refresh);
    // Must come last: refresh() uses the button, the count label and the rows through pointers set
    // above.
    refresh();
}

void LoginItemsPanel::refresh()
{
    const CleanerStore& store = context_.store;
    const bool busy = store.isScanning() || store.isCleaning();
    refresh_->setEnabled(!busy);
    count_->setText(L::tr("%d 个已启用", {startupItemCounts(store.startupItems()).enabled}));

    // Rows are kept by the agent's identifier and shown in place; the answer to a row's confirmation
    // holds on to the store only.
    const auto onSetEnabled = [store = QPointer<CleanerStore>(&context_.store)](const StartupItem& item,
                                                                                bool enabled) {
        // The QPointer turns null when the store is destroyed, so an answer that comes after that
        // is dropped.
        if (store)
            store->setStartupItem(item, enabled);
    };
    // The key function names each row, the second function makes a row for a new key and the third
    // updates a kept one. Busy is passed in both cases, since a kept row must also follow the
    // start and end of a scan. A kept row is not given a new callback; the one from its creation
    // still serves, as it depends on nothing but the store.
    rows_->show(
        store.startupItems(), store.isScanning(), [](const StartupItem& item) { return item.id; },
        [&](const StartupItem& item, QWidget* parent) {
            auto* row = new StartupItemRow(item, busy, onSetEnabled, parent);
            row->setObjectName(QStringLiteral("startupItemRow"));
            return row;
        },
        [busy](StartupItemRow* row, const StartupItem& item) { row->setItem(item, busy); });
}
