/*
 * Shows a module's figures, a permission warning when there is one, and the store's status text,
 * and keeps them current without rebuilding the card. The constructor makes one row for each
 * figure from metrics(), and refresh() later runs metrics() again and writes the new values into
 * those rows by position. Four store signals lead to refresh() through a ShownRefresh.
 */
#include "ui/main_window/ModuleSummary.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/components/MetricRow.h"
#include "ui/components/ModuleStyle.h"
#include "ui/components/PermissionInlineWarning.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

ModuleSummary::ModuleSummary(PanelContext& context, QWidget* parent)
    : GlassPanel(8, parent), context_(context)
{
    setObjectName(QStringLiteral("moduleSummary"));
    const CleanerStore& store = context.store;
    const CleanerModule module = context.state.selectedModule();

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(18, 18, 18, 18);
    column_->setSpacing(14);
    column_->addLayout(PanelText::header(
        L::tr(QStringLiteral("模块概览")),
        PanelText::glyph(symbol(module), Theme::color(tint(module)), Icons::glyphSize(17), this), this));
    // The order of metrics() ties each row to its figure, so it must stay the same from call to
    // call. Title and colour are set only here; refresh() passes on just value and level.
    for (const auto& figure : metrics(store, module)) {
        rows_.push_back(new MetricRow(figure.title, figure.value, figure.level, figure.color, this));
        column_->addWidget(rows_.back());
    }
    column_->addWidget(PanelText::divider(this));

    // A long status wraps onto as many lines as it needs.
    status_ = PanelText::text(QString(), Theme::font(12), Theme::blSecondaryText(), this);
    status_->setObjectName(QStringLiteral("statusMessage"));
    status_->setWordWrap(true);
    // The status label is the last entry, and refresh() passes its index as the place for the
    // warning. After the header, three rows and the divider that index is 5, so a widget inserted
    // there pushes the status down by one.
    column_->addWidget(status_);

    CleanerStore* watched = &context.store;
    (new ShownRefresh(this, [this] { refresh(); }))
        ->watch(watched, &CleanerStore::resultsChanged)
        ->watch(watched, &CleanerStore::selectionChanged)
        ->watch(watched, &CleanerStore::statusMessageChanged)
        ->watch(watched, &CleanerStore::permissionHintsChanged);
    // The status label is still empty and no warning has been made; this first call fills in both
    // without waiting for a signal.
    refresh();
}

void ModuleSummary::refresh()
{
    const CleanerStore& store = context_.store;
    const CleanerModule module = context_.state.selectedModule();
    const auto figures = metrics(store, module);
    // Bounded by both lengths, so a differing number of figures can never index past either
    // vector.
    for (size_t i = 0; i < rows_.size() && i < figures.size(); ++i)
        rows_[i]->setFigure(figures[i].value, figures[i].level);

    // The warning stands above the status line.
    PermissionInlineWarning::keepInStep(warning_, store.permissionLimitations(module),
                                        context_.openFullDiskAccessSettings, column_,
                                        column_->indexOf(status_));
    status_->setText(store.statusMessage());
}

std::vector<MetricFigure> ModuleSummary::metrics(const CleanerStore& store, CleanerModule module)
{
    const auto indices = store.itemIndices(module, CleanupFilter::all);
    // The indices point into the store's full item list, not into a list of this module's items.
    const auto cleanableCount = std::count_if(indices.begin(), indices.end(), [&store](int index) {
        return store.cleanupItems()[size_t(index)].isCleanable;
    });
    const int64_t cleanable = store.cleanableBytes(module);
    const int64_t selected = store.selectedBytes(module);
    // The first two levels are fixed; only the third is worked out. With 250 of 1000 cleanable
    // bytes selected it is 0.25. The conversion to double avoids integer division, and the zero
    // check avoids 0 / 0, which would give NaN.
    return {
        {L::tr(QStringLiteral("建议处理")), L::tr(QStringLiteral("%d 项"), {int64_t(cleanableCount)}), 0.68,
         tint(module)},
        {L::tr(QStringLiteral("预计释放")), formattedBytes(cleanable), 0.46, Tint::green},
        {L::tr(QStringLiteral("已选择")), formattedBytes(selected),
         cleanable == 0 ? 0.0 : double(selected) / double(cleanable), Tint::orange},
    };
}
