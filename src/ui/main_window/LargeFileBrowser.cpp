/*
 * Builds the large-file list: two filter pickers, two buttons that select or deselect what the
 * filters match, and the rows themselves. The pickers write to the window state, whose change
 * signal leads back to refresh(), while the buttons and rows write to the store, whose signals do
 * the same. refresh() and the selection buttons both go through filteredIndices(), so they apply
 * the same matching rules.
 */
#include "ui/main_window/LargeFileBrowser.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/components/LargeFileRow.h"
#include "ui/main_window/FittingRow.h"
#include "ui/main_window/ItemRowSet.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/SegmentedPicker.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

#include <QPushButton>
#include <algorithm>

namespace {

// The segment index is the position in allKinds(), both when the titles are built and when a click
// is handled, so the two must use the same order. If the state's kind is not in the list, the
// first segment is shown as chosen.
SegmentedPicker* kindPicker(WindowState& state, QWidget* parent)
{
    QStringList titles;
    int chosen = 0;
    const auto& kinds = LargeFileFilters::allKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        titles << LargeFileFilters::title(kinds[i]);
        if (kinds[i] == state.largeFileKind())
            chosen = int(i);
    }
    auto* picker = new SegmentedPicker(
        titles, chosen,
        [&state](int index) { state.setLargeFileKind(LargeFileFilters::allKinds()[size_t(index)]); }, parent);
    picker->setObjectName(QStringLiteral("largeFileKindPicker"));
    return picker;
}

QString ageTitle(LargeFileAgeFilter age)
{
    switch (age) {
    case LargeFileAgeFilter::all:
        return L::tr(QStringLiteral("全部时间"));
    case LargeFileAgeFilter::sevenDays:
        return L::tr(QStringLiteral("7 天以前"));
    case LargeFileAgeFilter::thirtyDays:
        return L::tr(QStringLiteral("30 天以前"));
    case LargeFileAgeFilter::ninetyDays:
        return L::tr(QStringLiteral("90 天以前"));
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new age is added without a title.
    return {};
}

// Works like kindPicker(), with positions taken from allAges().
SegmentedPicker* agePicker(WindowState& state, QWidget* parent)
{
    QStringList titles;
    int chosen = 0;
    const auto& ages = LargeFileFilters::allAges();
    for (size_t i = 0; i < ages.size(); ++i) {
        titles << ageTitle(ages[i]);
        if (ages[i] == state.largeFileAge())
            chosen = int(i);
    }
    auto* picker = new SegmentedPicker(
        titles, chosen,
        [&state](int index) { state.setLargeFileAge(LargeFileFilters::allAges()[size_t(index)]); }, parent);
    picker->setObjectName(QStringLiteral("largeFileAgePicker"));
    return picker;
}

QPushButton* selectionButton(const QString& name, const QString& text, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(Icons::icon(symbol, Theme::blText(), 14), text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// Returns positions in the store's cleanupItems, largest file first. They hold only for the list
// as it is now, so a caller that keeps them must notice when the results are replaced.
std::vector<int> LargeFileBrowser::filteredIndices(const CleanerStore& store, LargeFileKindFilter kind,
                                                   LargeFileAgeFilter age, const QDateTime& now)
{
    const auto& items = store.cleanupItems();
    std::vector<int> indices;
    for (size_t i = 0; i < items.size(); ++i) {
        const CleanupItem& item = items[i];
        // An item without targets has no file to test, and front() on an empty vector is
        // undefined, so this check must come before it.
        if (item.module != CleanerModule::largeFiles || item.targets.empty())
            continue;
        // Only the first target decides whether the item matches, while the sort below uses the
        // item's own byte count.
        const CleanupTarget& file = item.targets.front();
        if (LargeFileFilters::matches(kind, file) && LargeFileFilters::matches(age, file, now))
            indices.push_back(int(i));
    }
    // Stable, so files of equal size keep the store's order and do not swap places between
    // refreshes. Sizes 5, 9, 5 at indices 0, 1, 2 give 1, 0, 2.
    std::stable_sort(indices.begin(), indices.end(),
                     [&items](int a, int b) { return items[size_t(a)].bytes > items[size_t(b)].bytes; });
    return indices;
}

// Applies one flag to every item that matches the given filters at `now`, whether or not it
// already carries that flag. Items outside the filters keep their selection.
void LargeFileBrowser::setSelection(CleanerStore& store, LargeFileKindFilter kind, LargeFileAgeFilter age,
                                    const QDateTime& now, bool selected)
{
    const auto indices = filteredIndices(store, kind, age, now);
    if (indices.empty())
        return;
    // Positions are turned into identifiers before the write, because the store's setter finds its
    // items by identifier.
    std::vector<Identifier> ids;
    ids.reserve(indices.size());
    for (const int index : indices)
        ids.push_back(store.cleanupItems()[size_t(index)].id);
    // Item and every target at once, announced once.
    store.setItemsSelected(ids, selected);
}

LargeFileBrowser::LargeFileBrowser(PanelContext& context, QWidget* parent)
    : ListCard(L::tr(QStringLiteral("大文件")), parent), context_(context)
{
    setObjectName(QStringLiteral("largeFileBrowser"));
    CleanerStore& store = context.store;
    WindowState& state = context.state;
    // The label starts empty; the refresh() at the end of the constructor gives it its first text.
    count_ = setCount(QString());

    auto* filters = new FittingRow(10, {10, Qt::AlignHCenter}, this);
    filters->setObjectName(QStringLiteral("largeFileFilters"));
    filters->addWidget(kindPicker(state, filters));
    // Side by side this picker takes 280 pixels whatever its hint; stacked, it goes back to its
    // preferred width, limited to the row's.
    filters->addWidget(agePicker(state, filters), 280);
    addRow(filters);

    auto* selection = new FittingRow(10, {8, Qt::AlignLeft}, this);
    selection->setObjectName(QStringLiteral("largeFileSelection"));
    // The click handlers copy these pointers, not the constructor's local references, so the store
    // and the window state must outlive the buttons.
    CleanerStore* owner = &store;
    WindowState* view = &state;
    const auto select = [owner, view](bool selected) {
        // The filters are read when the button is clicked.
        setSelection(*owner, view->largeFileKind(), view->largeFileAge(), LargeFileFilters::now(), selected);
    };
    auto* selectAll =
        selectionButton(QStringLiteral("selectAllInFilter"), L::tr(QStringLiteral("全选当前筛选")),
                        QStringLiteral("checkmark.circle"), selection);
    connect(selectAll, &QPushButton::clicked, this, [select] { select(true); });
    auto* deselectAll =
        selectionButton(QStringLiteral("deselectAllInFilter"), L::tr(QStringLiteral("取消当前筛选")),
                        QStringLiteral("xmark.circle"), selection);
    connect(deselectAll, &QPushButton::clicked, this, [select] { select(false); });
    selection->addWidget(selectAll);
    selection->addWidget(deselectAll);
    addRow(selection);

    // Made after both addRow() calls because a row column starts behind the widgets present at its
    // construction. It also connects to selectionChanged before the watcher below does, so with
    // direct connections the flags are updated in place first and refresh() then usually finds
    // nothing left to do.
    rows_ = std::make_unique<ItemRowSet>(
        column(), store, this,
        [this](const CleanupItem& item, std::shared_ptr<const Identifier> id) -> QWidget* {
            CleanerStore* owner = &context_.store;
            // The identifier is read when the row is toggled, not when it is made, so a row kept
            // across a rescan selects the item it shows now.
            return new LargeFileRow(
                item, [owner, id](bool selected) { owner->setItemSelected(*id, selected); }, this);
        },
        [](QWidget* row, const CleanupItem& item) { static_cast<LargeFileRow*>(row)->setItem(item); });
    // The rows follow each store command before it returns.
    (new ShownRefresh(
         this, [this] { refresh(); }, ShownRefresh::Timing::atOnce))
        ->watch(&store, &CleanerStore::resultsChanged)
        ->watch(&store, &CleanerStore::selectionChanged)
        ->watch(&store, &CleanerStore::isScanningChanged)
        ->watch(&state, &WindowState::largeFileFiltersChanged);
    // The signals report only later changes, so the first filling is done here.
    refresh();
}

// Defined here, where ItemRowSet is a complete type, as the unique_ptr that holds it needs when it
// deletes it.
LargeFileBrowser::~LargeFileBrowser() = default;

void LargeFileBrowser::refresh()
{
    const CleanerStore& store = context_.store;
    const WindowState& state = context_.state;
    // The row set calls this function on each refresh, even if it then keeps the rows, so the
    // count stays in step with the filters. The time is also read anew, so a file can pass an age
    // limit between two refreshes without a new scan.
    rows_->refresh(store, [&] {
        auto indices =
            filteredIndices(store, state.largeFileKind(), state.largeFileAge(), LargeFileFilters::now());
        count_->setText(L::tr(QStringLiteral("%d 个结果"), {int64_t(indices.size())}));
        return indices;
    });
}
