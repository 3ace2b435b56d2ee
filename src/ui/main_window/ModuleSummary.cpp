#include "ui/main_window/ModuleSummary.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelParts.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/WindowState.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

ModuleSummary::ModuleSummary(PanelContext& context, QWidget* parent) : GlassPanel(8, parent)
{
    setObjectName(QStringLiteral("moduleSummary"));
    const CleanerStore& store = context.store;
    const CleanerModule module = context.state.selectedModule();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    column->addLayout(PanelText::header(L::tr(QStringLiteral("模块概览")),
                                        PanelText::glyph(PanelParts::moduleSymbol(module),
                                                         Theme::color(PanelParts::moduleTint(module)),
                                                         Icons::glyphSize(17), this),
                                        this));
    for (const auto& figure : metrics(store, module))
        column->addWidget(
            PanelParts::metricRow(figure.title, figure.value, figure.level, figure.color, this));
    column->addWidget(PanelText::divider(this));

    const auto limitations = store.permissionLimitations(module);
    if (!limitations.empty())
        column->addWidget(
            PanelParts::permissionWarning(limitations, context.openFullDiskAccessSettings, this));

    // A long status wraps onto as many lines as it needs.
    auto* status = PanelText::text(store.statusMessage(), Theme::font(12), Theme::blSecondaryText(), this);
    status->setObjectName(QStringLiteral("statusMessage"));
    status->setWordWrap(true);
    column->addWidget(status);
}

std::vector<MetricFigure> ModuleSummary::metrics(const CleanerStore& store, CleanerModule module)
{
    const auto indices = store.itemIndices(module, CleanupFilter::all);
    const auto cleanableCount = std::count_if(indices.begin(), indices.end(), [&store](int index) {
        return store.cleanupItems()[size_t(index)].isCleanable;
    });
    const int64_t cleanable = store.cleanableBytes(module);
    const int64_t selected = store.selectedBytes(module);
    return {
        {L::tr(QStringLiteral("建议处理")), L::tr(QStringLiteral("%d 项"), {int64_t(cleanableCount)}), 0.68,
         PanelParts::moduleTint(module)},
        {L::tr(QStringLiteral("预计释放")), formattedBytes(cleanable), 0.46, Tint::green},
        {L::tr(QStringLiteral("已选择")), formattedBytes(selected),
         cleanable == 0 ? 0.0 : double(selected) / double(cleanable), Tint::orange},
    };
}
