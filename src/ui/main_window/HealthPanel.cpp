/*
 * Turns three store counts into metric rows and keeps them in step with new results. metrics() is
 * the one source of the figures: the constructor makes a row for each, and refresh() writes later
 * figures into those rows by position, so the order of the figures must stay fixed.
 */
#include "ui/main_window/HealthPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/components/MetricRow.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ShownRefresh.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The level is the count's share of the divisor, capped at 1.0: with a divisor of 20, 5 gives
// 0.25, and 50 gives 1.0 while the text still reads 50. The title comes in untranslated and is
// translated here.
MetricFigure countFigure(const char* title, int64_t count, double divisor, Tint colour)
{
    return {L::tr(QString::fromUtf8(title)), QString::number(count), std::min(double(count) / divisor, 1.0),
            colour};
}
} // namespace

HealthPanel::HealthPanel(PanelContext& context, QWidget* parent)
    : GlassPanel(8, parent), store_(context.store)
{
    setObjectName(QStringLiteral("healthPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    column->addLayout(PanelText::header(
        L::tr(QStringLiteral("系统健康")),
        PanelText::glyph(QStringLiteral("heart.fill"), Theme::color(Tint::pink), Icons::glyphSize(17), this),
        this));
    for (const auto& figure : metrics(context.store)) {
        rows_.push_back(new MetricRow(figure.title, figure.value, figure.level, figure.color, this));
        column->addWidget(rows_.back());
    }
    column->addWidget(PanelText::divider(this));
    auto* footer = new QHBoxLayout;
    footer->addWidget(PanelText::symbolText(QStringLiteral("eye"), QColor(),
                                            L::tr(QStringLiteral("清理前会显示完整预览")), Theme::font(12),
                                            Theme::blSecondaryText(), this));
    footer->addStretch();
    column->addLayout(footer);
    (new ShownRefresh(this, [this] { refresh(); }))->watch(&context.store, &CleanerStore::resultsChanged);
}

void HealthPanel::refresh()
{
    const auto figures = metrics(store_);
    // Only value and level are written; title and colour stay as built. The double bound keeps the
    // index inside both lists.
    for (size_t i = 0; i < rows_.size() && i < figures.size(); ++i)
        rows_[i]->setFigure(figures[i].value, figures[i].level);
}

// Each divisor is the count at which that row's level is full: a count of 30 gives 1.0, 0.75 and
// 0.25 from top to bottom.
std::vector<MetricFigure> HealthPanel::metrics(const CleanerStore& store)
{
    return {countFigure("启动项", store.startupCount(), 20, Tint::green),
            countFigure("后台目录", store.backgroundCount(), 40, Tint::orange),
            countFigure("隐私痕迹", store.privacyCount(), 120, Tint::pink)};
}
