/*
 * Lays out the page's title and subtitle, the item filter and two buttons, on one row where they
 * fit and with the filter on a second row where they don't. arrangementAt() alone makes that
 * choice, and both heightForWidth() and arrange() build on it, so the height asked for matches the
 * placement. Changes of module, filter, scanning or cleaning all lead to refresh(), which updates
 * the texts, the filter's visibility and the refresh button before placing everything again.
 */
#include "ui/main_window/TopBar.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/SegmentedPicker.h"
#include "ui/main_window/WindowState.h"

#include <QLabel>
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
    // Reached only by a value outside the enumerators; the title is then empty.
    return {};
}

// The item filter as a segmented picker, 210 wide, or wider where a translation does not fit.
QWidget* filterPicker(WindowState& state, QWidget* parent)
{
    QStringList titles;
    // Segments follow the order of Enums::allFilters(), so a position there is also the segment's
    // index, both here and in the callback.
    int chosen = 0;
    const auto& filters = Enums::allFilters();
    for (size_t i = 0; i < filters.size(); ++i) {
        titles << filterTitle(filters[i]);
        if (filters[i] == state.selectedFilter())
            chosen = int(i);
    }
    // The callback holds state by reference, so state has to outlive the picker.
    auto* picker = new SegmentedPicker(
        titles, chosen,
        [&state](int index) { state.setSelectedFilter(Enums::allFilters().at(size_t(index))); }, parent);
    // Minimum and maximum are made equal, which fixes the width: a hint of 180 gives 210, one of
    // 246 gives 246. The layout code below reads this width back through minimumWidth().
    picker->setMinimumWidth(std::max(210, picker->sizeHint().width()));
    picker->setMaximumWidth(picker->minimumWidth());
    return picker;
}
} // namespace

TopBar::TopBar(PanelContext& context, QWidget* parent) : SelfArrangingWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("topBar"));
    // Its items are placed by arrange(); the height follows whether they share one row.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // A title or subtitle longer than the room beside the buttons wraps rather than running under them.
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("moduleTitle"));
    heading_->setFont(Theme::font(26, QFont::Bold));
    heading_->setWordWrap(true);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("moduleSubtitle"));
    caption_->setFont(Theme::font(13));
    caption_->setWordWrap(true);
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, Theme::blSecondaryText());
    caption_->setPalette(captionPalette);

    picker_ = filterPicker(context.state, this);

    auto* rescan = new SoftIconButton(QStringLiteral("arrow.clockwise"), L::tr("刷新扫描结果"), this);
    rescan->setObjectName(QStringLiteral("refreshButton"));
    // Looks up beginScan at the click, through a reference to the context, which must therefore
    // outlive the bar.
    connect(rescan, &QToolButton::clicked, this, [&context] { context.beginScan(); });
    refresh_ = rescan;

    auto* home = new SoftIconButton(QStringLiteral("folder"), L::tr("打开用户目录"), this);
    home->setObjectName(QStringLiteral("homeButton"));
    connect(home, &QToolButton::clicked, this, [] { Workspace::openHomeFolder(); });
    home_ = home;

    connect(&context.state, &WindowState::selectedModuleChanged, this, &TopBar::refresh);
    connect(&context.state, &WindowState::selectedFilterChanged, this, &TopBar::refresh);
    connect(&context.store, &CleanerStore::isScanningChanged, this, &TopBar::refresh);
    connect(&context.store, &CleanerStore::isCleaningChanged, this, &TopBar::refresh);
    // Comes last because refresh() measures and places the children, all of which have to exist by
    // then.
    refresh();
}

TopBar::Arrangement TopBar::arrangementAt(int width) const
{
    Arrangement result;
    const int inner = std::max(0, width - margins.left() - margins.right());
    const int buttons = refresh_->sizeHint().width() + spacing + home_->sizeHint().width();
    // isVisibleTo() ignores whether the window itself is on screen, so the filter already counts
    // while the bar is measured before its first showing.
    const int picker = picker_->isVisibleTo(this) ? picker_->minimumWidth() : 0;
    const int headings = std::max(heading_->fontMetrics().horizontalAdvance(heading_->text()),
                                  caption_->fontMetrics().horizontalAdvance(caption_->text())) +
                         1;
    // With a spacing of 10, headings of 200, a filter of 210 and buttons of 80 the sum is 510. An
    // inner width of 510 takes one row; at 509 the filter moves down and the headings get 509 - 10
    // - 80 = 419.
    result.oneRow = headings + spacing + (picker > 0 ? picker + spacing : 0) + buttons <= inner;
    result.headingsWidth = result.oneRow ? headings : std::max(1, inner - spacing - buttons);
    return result;
}

// Both labels wrap, so a narrower width can make either of them taller.
int TopBar::headingsHeight(int width) const
{
    return heading_->heightForWidth(width) + headingSpacing + caption_->heightForWidth(width);
}

int TopBar::heightForWidth(int width) const
{
    const Arrangement arrangement = arrangementAt(width);
    const int buttons = std::max(refresh_->sizeHint().height(), home_->sizeHint().height());
    // With headings 50 high, buttons 34 and a filter 28, one row is 50 high; two rows are 50 +
    // pickerRowSpacing + 28.
    int rows = std::max(headingsHeight(arrangement.headingsWidth), buttons);
    if (picker_->isVisibleTo(this)) {
        const int picker = picker_->sizeHint().height();
        rows = arrangement.oneRow ? std::max(rows, picker) : rows + pickerRowSpacing + picker;
    }
    return margins.top() + rows + margins.bottom();
}

// The width adds up the same parts that arrangementAt() compares, so at this width everything just
// fits on one row. The two sums have to change together.
QSize TopBar::sizeHint() const
{
    const int buttons = refresh_->sizeHint().width() + spacing + home_->sizeHint().width();
    const int picker = picker_->isVisibleTo(this) ? picker_->minimumWidth() + spacing : 0;
    const int headings = std::max(heading_->fontMetrics().horizontalAdvance(heading_->text()),
                                  caption_->fontMetrics().horizontalAdvance(caption_->text())) +
                         1;
    const int width = margins.left() + headings + spacing + picker + buttons + margins.right();
    return {width, heightForWidth(width)};
}

QSize TopBar::minimumSizeHint() const
{
    // The filter on a row of its own, the buttons beside a title that wraps at a few letters' width.
    const int buttons = refresh_->sizeHint().width() + spacing + home_->sizeHint().width();
    const int headings = heading_->fontMetrics().horizontalAdvance(QStringLiteral("MMMM"));
    const int picker = picker_->isVisibleTo(this) ? picker_->minimumWidth() : 0;
    // The wider of the two rows decides: with a spacing of 10, a filter of 210 outweighs headings
    // of 100 beside buttons of 80, which need 190.
    const int width = margins.left() + std::max(picker, headings + spacing + buttons) + margins.right();
    return {width, heightForWidth(width)};
}

// Repeats the row heights of heightForWidth(); a change to one has to be made in the other, or
// children end up outside the bar.
void TopBar::arrange()
{
    const Arrangement arrangement = arrangementAt(width());
    const int left = margins.left();
    const int right = width() - margins.right();
    const int top = margins.top();
    const int buttonsHeight = std::max(refresh_->sizeHint().height(), home_->sizeHint().height());
    const int headings = headingsHeight(arrangement.headingsWidth);
    const bool picker = picker_->isVisibleTo(this);
    const int pickerHeight = picker_->sizeHint().height();
    // The filter counts towards the first row only when it stands in it.
    const int firstRow = std::max({headings, buttonsHeight, picker && arrangement.oneRow ? pickerHeight : 0});

    // Headings at the leading edge, centred on the first row.
    const int titleHeight = heading_->heightForWidth(arrangement.headingsWidth);
    // firstRow is at least as high as the headings, so this offset is never negative.
    const int headingsTop = top + (firstRow - headings) / 2;
    heading_->setGeometry(left, headingsTop, arrangement.headingsWidth, titleHeight);
    caption_->setGeometry(left, headingsTop + titleHeight + headingSpacing, arrangement.headingsWidth,
                          caption_->heightForWidth(arrangement.headingsWidth));

    // The buttons at the trailing edge, the filter before them or on a row of its own under them.
    int x = right;
    // Works from right to left, so the home button is outermost. With right at 700, buttons 34
    // wide and a spacing of 10, they land at 666 and 622, and x ends at 612, where a filter on the
    // same row has its right edge.
    for (QWidget* button : {home_, refresh_}) {
        const QSize hint = button->sizeHint();
        x -= hint.width();
        button->setGeometry(x, top + (firstRow - hint.height()) / 2, hint.width(), hint.height());
        x -= spacing;
    }
    if (!picker)
        return;
    // A bar narrower than the filter squeezes it, and the picker then shortens its titles.
    const int pickerWidth = std::min(picker_->minimumWidth(), right - left);
    if (arrangement.oneRow)
        picker_->setGeometry(x - pickerWidth, top + (firstRow - pickerHeight) / 2, pickerWidth, pickerHeight);
    else
        picker_->setGeometry(right - pickerWidth, top + firstRow + pickerRowSpacing, pickerWidth,
                             pickerHeight);
}

void TopBar::refresh()
{
    const CleanerModule module = context_.state.selectedModule();
    const CleanerStore& store = context_.store;
    heading_->setText(title(module));
    caption_->setText(subtitle(module));
    // Has to precede arrange(), which leaves out a hidden filter.
    picker_->setVisible(module != CleanerModule::performance);
    // Other texts or a hidden filter can change the height, so the parent layout is told to ask
    // for it again.
    updateGeometry();
    // The bar may keep its size, and then no resize would follow to place the children.
    arrange();
    const auto& filters = Enums::allFilters();
    const auto chosen = std::find(filters.begin(), filters.end(), context_.state.selectedFilter());
    // The cast holds because filterPicker() makes picker_. setChosen() does not call back, so this
    // cannot set the filter again. A filter missing from the list gives a position past the last
    // segment, which setChosen() ignores.
    static_cast<SegmentedPicker*>(picker_)->setChosen(int(chosen - filters.begin()));
    // Keeps a new scan from being started here during a scan or a clean; the home button stays
    // usable.
    refresh_->setEnabled(!store.isScanning() && !store.isCleaning());
}
