/*
 * Shows the enabled, disabled and total startup items, each with its share, above the store's
 * status message. The constructor creates the widgets once without figures; after that, watched
 * signals and one direct call lead to refresh(), which recounts from the store and writes into the
 * same widgets.
 */
#include "ui/main_window/LoginItemsSummaryPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/components/MetricRow.h"
#include "ui/components/Theme.h"
#include "ui/main_window/LoginItemsPanel.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ShownRefresh.h"

#include <QLabel>
#include <QVBoxLayout>

LoginItemsSummaryPanel::LoginItemsSummaryPanel(PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("startupSummary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new GlassPanel(8, this);
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    // The symbol has no font of its own: it takes the size of the window's body text.
    column->addLayout(PanelText::header(
        L::tr("启动项概览"),
        PanelText::glyph(QStringLiteral("power"), Theme::color(Tint::green), Icons::glyphSize(font()), panel),
        panel));

    // These arrays run in step, and refresh() addresses the rows by the same positions: 0 is
    // enabled, 1 is disabled and 2 is the total. Reordering one array means reordering the others
    // and the calls there.
    const char* names[] = {"enabledRow", "disabledRow", "totalRow"};
    const QString titles[] = {L::tr("已启用"), L::tr("已禁用"), L::tr("总启动项")};
    const Tint colors[] = {Tint::green, Tint::gray, Tint::cyan};
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = new MetricRow(titles[i], QString(), 0, colors[i], panel);
        rows_[i]->setObjectName(QString::fromLatin1(names[i]));
        column->addWidget(rows_[i]);
    }
    column->addWidget(PanelText::divider(panel));

    status_ = PanelText::text(QString(), Theme::font(12), Theme::blSecondaryText(), panel);
    status_->setObjectName(QStringLiteral("startupStatusMessage"));
    // A long message wraps onto as many lines as it needs.
    status_->setWordWrap(true);
    column->addWidget(status_);

    (new ShownRefresh(this, [this] { refresh(); }))
        ->watch(&context.store, &CleanerStore::resultsChanged)
        ->watch(&context.store, &CleanerStore::statusMessageChanged);
    refresh();
}

void LoginItemsSummaryPanel::refresh()
{
    const StartupItemCounts counts = startupItemCounts(context_.store.startupItems());
    // An empty list would divide by zero, so it yields 0. With 3 of 4 items enabled, the shares
    // are 0.75 and 0.25.
    const auto share = [&](int part) {
        return counts.total == 0 ? 0.0 : double(part) / double(counts.total);
    };
    const auto items = [](int count) { return L::tr("%d 项", {count}); };
    rows_[0]->setFigure(items(counts.enabled), share(counts.enabled));
    rows_[1]->setFigure(items(counts.disabled), share(counts.disabled));
    // The total is measured against itself, so its share is full unless there is nothing to count.
    rows_[2]->setFigure(items(counts.total), counts.total == 0 ? 0.0 : 1.0);
    status_->setText(context_.store.statusMessage());
}
