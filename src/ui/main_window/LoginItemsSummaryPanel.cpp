#include "ui/main_window/LoginItemsSummaryPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/components/MetricRow.h"
#include "ui/components/Theme.h"
#include "ui/main_window/LoginItemsPanel.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"

#include <QLabel>
#include <QVBoxLayout>

LoginItemsSummaryPanel::LoginItemsSummaryPanel(PanelContext& context, QWidget* parent) : QWidget(parent)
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

    const StartupItemCounts counts = startupItemCounts(context.store.startupItems());
    const auto share = [&](int part) {
        return counts.total == 0 ? 0.0 : double(part) / double(counts.total);
    };
    const auto items = [](int count) { return L::tr("%d 项", {count}); };
    struct Row
    {
        const char* name;
        QString title;
        int value;
        double level;
        Tint color;
    };
    const Row rows[] = {
        {"enabledRow", L::tr("已启用"), counts.enabled, share(counts.enabled), Tint::green},
        {"disabledRow", L::tr("已禁用"), counts.disabled, share(counts.disabled), Tint::gray},
        {"totalRow", L::tr("总启动项"), counts.total, counts.total == 0 ? 0.0 : 1.0, Tint::cyan},
    };
    for (const Row& row : rows) {
        QWidget* metric = new MetricRow(row.title, items(row.value), row.level, row.color, panel);
        metric->setObjectName(QString::fromLatin1(row.name));
        column->addWidget(metric);
    }
    column->addWidget(PanelText::divider(panel));

    auto* status =
        PanelText::text(context.store.statusMessage(), Theme::font(12), Theme::blSecondaryText(), panel);
    status->setObjectName(QStringLiteral("startupStatusMessage"));
    // A long message wraps onto as many lines as it needs.
    status->setWordWrap(true);
    column->addWidget(status);
}
