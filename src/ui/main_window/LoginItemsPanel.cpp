#include "ui/main_window/LoginItemsPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"
#include "ui/main_window/ListCard.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelParts.h"
#include "ui/main_window/PanelText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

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

GlassPanel* card(QWidget* parent, QLayout* content)
{
    auto* panel = new GlassPanel(8, parent);
    panel->setLayout(content);
    content->setContentsMargins(18, 18, 18, 18);
    return panel;
}

QWidget* controlsPanel(PanelContext& context, bool busy, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    GlassPanel* panel = card(parent, row);
    panel->setObjectName(QStringLiteral("startupControlsPanel"));

    const QColor green = Theme::color(Tint::green);
    row->addWidget(
        new IconTile(QStringLiteral("power"), 24, green, Theme::withAlpha(green, 0.12), 52, 8, panel));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(
        PanelText::text(L::tr("登录启动项"), Theme::font(17, QFont::DemiBold), QColor(), panel));
    auto* about = PanelText::text(L::tr("禁用后会移到 LaunchAgents.disabled，可随时恢复"), Theme::font(12),
                                  Theme::blSecondaryText(), panel);
    about->setWordWrap(true);
    titles->addWidget(about);
    row->addLayout(titles, 1);

    auto* settings = new QPushButton(L::tr("系统登录项"), panel);
    const int glyph = Icons::glyphSize(settings->font());
    settings->setIcon(Icons::icon(QStringLiteral("gearshape"), Theme::blText(), glyph));
    settings->setIconSize({glyph, glyph});
    settings->setObjectName(QStringLiteral("systemLoginItemsButton"));
    QObject::connect(settings, &QPushButton::clicked, [open = context.openLoginItemsSettings] {
        if (open)
            open();
    });
    row->addWidget(settings);

    auto* refresh = new SoftIconButton(QStringLiteral("arrow.clockwise"), L::tr("刷新启动项"), panel);
    refresh->setObjectName(QStringLiteral("startupRefreshButton"));
    refresh->setEnabled(!busy);
    QObject::connect(refresh, &SoftIconButton::clicked, [beginScan = context.beginScan] {
        if (beginScan)
            beginScan();
    });
    row->addWidget(refresh);
    return panel;
}

QWidget* itemsPanel(PanelContext& context, bool busy, QWidget* parent)
{
    const CleanerStore& store = context.store;
    auto* panel = new ListCard(L::tr("启动项"), parent);
    panel->setObjectName(QStringLiteral("startupItemsPanel"));
    panel->setCount(L::tr("%d 个已启用", {startupItemCounts(store.startupItems()).enabled}))
        ->setObjectName(QStringLiteral("enabledCount"));

    if (store.startupItems().empty()) {
        auto* empty = new EmptyStateView(store.isScanning(), panel);
        empty->setObjectName(QStringLiteral("startupEmptyState"));
        empty->setMinimumHeight(120);
        panel->addRow(empty);
        return panel;
    }
    // The callback may run after this page was rebuilt; it holds on to the store only.
    const auto onSetEnabled = [store = QPointer<CleanerStore>(&context.store)](const StartupItem& item,
                                                                               bool enabled) {
        if (store)
            store->setStartupItem(item, enabled);
    };
    for (const StartupItem& item : store.startupItems()) {
        QWidget* row = PanelParts::startupItemRow(item, busy, onSetEnabled, panel);
        row->setObjectName(QStringLiteral("startupItemRow"));
        panel->addRow(row);
    }
    return panel;
}

} // namespace

LoginItemsPanel::LoginItemsPanel(PanelContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginItemsPanel"));
    const bool busy = context.store.isScanning() || context.store.isCleaning();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(controlsPanel(context, busy, this));
    column->addWidget(itemsPanel(context, busy, this));
}
