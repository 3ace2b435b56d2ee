/*
 * Builds the header row once and then only updates it. User input goes out through the window
 * state or the context: a picked filter is written to the state, and the rescan button starts a
 * scan. Changes come back as signals from the state and the store, which all lead to refresh(),
 * and that reads every value anew instead of taking it from the signal. The context, its state and
 * its store must therefore outlive the bar.
 */
#include "ui/main_window/TopBar.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/SegmentedPicker.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString filterTitle(CleanupFilter filter)
{
    switch (filter) {
    case CleanupFilter::all:
        return L::tr("全部");
    case CleanupFilter::recommended:
        return L::tr("推荐");
    case CleanupFilter::selected:
        return L::tr("已选择");
    }
    // Reached only by a value outside the cases above; it gives a null string.
    return {};
}

// The item filter as a segmented picker, 210 wide, or wider where a translation does not fit.
QWidget* filterPicker(WindowState& state, QWidget* parent)
{
    QStringList titles;
    // Stays at the first entry when no filter equals the state's.
    int chosen = 0;
    const auto& filters = Enums::allFilters();
    for (size_t i = 0; i < filters.size(); ++i) {
        titles << filterTitle(filters[i]);
        if (filters[i] == state.selectedFilter())
            chosen = int(i);
    }
    // The titles are added in the order of Enums::allFilters(), so the picker's index can be used
    // directly to look the filter up again. The callback holds a reference to the state, not a
    // copy.
    auto* picker = new SegmentedPicker(
        titles, chosen,
        [&state](int index) { state.setSelectedFilter(Enums::allFilters().at(size_t(index))); }, parent);
    picker->setMinimumWidth(std::max(210, picker->sizeHint().width()));
    // Equal minimum and maximum fix the width, so the layout's spare room goes to the stretch
    // before the picker. A size hint of 180 gives 210, one of 260 gives 260.
    picker->setMaximumWidth(picker->minimumWidth());
    return picker;
}
} // namespace

TopBar::TopBar(PanelContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("topBar"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 18, 24, 14);
    row->setSpacing(12);

    auto* headings = new QVBoxLayout;
    headings->setSpacing(4);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("moduleTitle"));
    heading_->setFont(Theme::font(26, QFont::Bold));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("moduleSubtitle"));
    caption_->setFont(Theme::font(13));
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, Theme::blSecondaryText());
    caption_->setPalette(captionPalette);
    headings->addWidget(heading_);
    headings->addWidget(caption_);
    row->addLayout(headings);
    row->addStretch(1);

    picker_ = filterPicker(context.state, this);
    row->addWidget(picker_);

    auto* rescan = new SoftIconButton(QStringLiteral("arrow.clockwise"), L::tr("刷新扫描结果"), this);
    rescan->setObjectName(QStringLiteral("refreshButton"));
    connect(rescan, &QToolButton::clicked, this, [&context] { context.beginScan(); });
    row->addWidget(rescan);
    refresh_ = rescan;

    auto* home = new SoftIconButton(QStringLiteral("folder"), L::tr("打开用户目录"), this);
    home->setObjectName(QStringLiteral("homeButton"));
    connect(home, &QToolButton::clicked, this, [] { Workspace::openHomeFolder(); });
    row->addWidget(home);

    // One slot serves all four signals, as refresh() does not need to know what changed.
    connect(&context.state, &WindowState::selectedModuleChanged, this, &TopBar::refresh);
    connect(&context.state, &WindowState::selectedFilterChanged, this, &TopBar::refresh);
    connect(&context.store, &CleanerStore::isScanningChanged, this, &TopBar::refresh);
    connect(&context.store, &CleanerStore::isCleaningChanged, this, &TopBar::refresh);
    // The labels have no text until this first call, since the signals report only later changes.
    refresh();
}

void TopBar::refresh()
{
    const CleanerModule module = context_.state.selectedModule();
    const CleanerStore& store = context_.store;
    heading_->setText(title(module));
    caption_->setText(subtitle(module));
    picker_->setVisible(module != CleanerModule::performance);
    const auto& filters = Enums::allFilters();
    const auto chosen = std::find(filters.begin(), filters.end(), context_.state.selectedFilter());
    // The cast holds because picker_ is set only from filterPicker(), which makes a
    // SegmentedPicker. A choice made in the picker comes back here through the state's signal.
    static_cast<SegmentedPicker*>(picker_)->setChosen(int(chosen - filters.begin()));
    // Both conditions must be clear; the end of a scan does not enable the button while cleaning
    // still runs.
    refresh_->setEnabled(!store.isScanning() && !store.isCleaning());
}
