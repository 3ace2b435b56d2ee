#include "ui/main_window/TopBar.h"

#include "engine/Localization.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

// The segmented picker: one checkable button per filter in an exclusive group.
QWidget* filterPicker(WindowState& state, QWidget* parent)
{
    auto* picker = new QWidget(parent);
    picker->setObjectName(QStringLiteral("filterPicker"));
    // 210 wide, wider only where a translation does not fit.
    picker->setMinimumWidth(210);
    picker->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid rgba(0,0,0,20); background: rgba(255,255,255,120); padding: 4px "
        "10px;"
        " color: #141921; }"
        "QPushButton:checked { background: white; font-weight: 600; }"
        "QPushButton#filter_all { border-top-left-radius: 6px; border-bottom-left-radius: 6px; }"
        "QPushButton#filter_selected { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }"));
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    group->setExclusive(true);
    for (CleanupFilter filter : Enums::allFilters()) {
        auto* button = new QPushButton(filterTitle(filter), picker);
        button->setObjectName(QStringLiteral("filter_") + Enums::rawValue(filter));
        button->setCheckable(true);
        button->setChecked(filter == state.selectedFilter());
        button->setFont(Theme::font(12));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button);
        row->addWidget(button, 1);
        QObject::connect(button, &QPushButton::clicked, picker,
                         [&state, filter] { state.setSelectedFilter(filter); });
    }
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
