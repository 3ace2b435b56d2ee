#include "ui/main_window/TopBar.h"

#include "engine/Localization.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/SegmentedPicker.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    return {};
}

// The item filter as a segmented picker, 210 wide, or wider where a translation does not fit.
QWidget* filterPicker(WindowState& state, QWidget* parent)
{
    QStringList titles;
    int chosen = 0;
    const auto& filters = Enums::allFilters();
    for (size_t i = 0; i < filters.size(); ++i) {
        titles << filterTitle(filters[i]);
        if (filters[i] == state.selectedFilter())
            chosen = int(i);
    }
    auto* picker = new SegmentedPicker(
        titles, chosen,
        [&state](int index) { state.setSelectedFilter(Enums::allFilters().at(size_t(index))); }, parent);
    picker->setMinimumWidth(std::max(210, picker->sizeHint().width()));
    picker->setMaximumWidth(picker->minimumWidth());
    return picker;
}
} // namespace

TopBar::TopBar(PanelContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("topBar"));
    const CleanerModule module = context.state.selectedModule();
    const CleanerStore& store = context.store;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 18, 24, 14);
    row->setSpacing(12);

    auto* headings = new QVBoxLayout;
    headings->setSpacing(4);
    auto* heading = new QLabel(title(module), this);
    heading->setObjectName(QStringLiteral("moduleTitle"));
    heading->setFont(Theme::font(26, QFont::Bold));
    auto* caption = new QLabel(subtitle(module), this);
    caption->setObjectName(QStringLiteral("moduleSubtitle"));
    caption->setFont(Theme::font(13));
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, Theme::blSecondaryText());
    caption->setPalette(captionPalette);
    headings->addWidget(heading);
    headings->addWidget(caption);
    row->addLayout(headings);
    row->addStretch(1);

    if (module != CleanerModule::performance)
        row->addWidget(filterPicker(context.state, this));

    auto* refresh = new SoftIconButton(QStringLiteral("arrow.clockwise"), L::tr("刷新扫描结果"), this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setEnabled(!store.isScanning() && !store.isCleaning());
    connect(refresh, &QToolButton::clicked, this, [&context] { context.beginScan(); });
    row->addWidget(refresh);

    auto* home = new SoftIconButton(QStringLiteral("folder"), L::tr("打开用户目录"), this);
    home->setObjectName(QStringLiteral("homeButton"));
    connect(home, &QToolButton::clicked, this, [] { Workspace::open(platform::services().homeDirectory()); });
    row->addWidget(home);
}
