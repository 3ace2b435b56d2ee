/*
 * Presents the store's cleanup items as a tree of two levels: section titles, largest files and
 * items on top, and the paths of each item below it. It keeps only each item's identifier,
 * position and last announced ticks; the item's texts and figures are read from the store when a
 * view asks. A tick travels through setData to the store, whose signals come back here, and
 * comparing the kept ticks with the store's tells which rows to announce. A list of another shape
 * resets the model instead.
 */
#include "ui/components/CleanupDetailModel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/CleanupDetailCategoryHeader.h"
#include "ui/components/TargetFlags.h"

#include <algorithm>

namespace {
// Internal id of a top-level row; a path row carries its category's number plus one.
constexpr quintptr topLevel = 0;
} // namespace

CleanupDetailModel::CleanupDetailModel(CleanerStore& store, CleanerModule module, QObject* parent)
    : QAbstractItemModel(parent), store_(store), module_(module), candidates_(store.fileCandidates())
{
    // Only the categories are filled by load; the largest files come from the initialiser. The
    // first load needs no reset signals, as no view can be attached yet.
    load();
    connect(&store_, &CleanerStore::resultsChanged, this, &CleanupDetailModel::storeChanged);
    connect(&store_, &CleanerStore::selectionChanged, this, &CleanupDetailModel::selectionChanged);
}

// Later calls must stand between beginResetModel and endResetModel, since the rows are replaced.
// The categories come out in ascending order of storeIndex, which the binary search in
// selectionChanged depends on.
void CleanupDetailModel::load()
{
    categories_.clear();
    const std::vector<CleanupItem>& items = store_.cleanupItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const CleanupItem& item = items[i];
        // smartScan shows the items of all modules. For another module the positions can have
        // gaps: if the items 0 and 2 belong to it, the categories are 0 and 1 but their storeIndex
        // is 0 and 2.
        if (module_ != CleanerModule::smartScan && item.module != module_)
            continue;
        categories_.push_back(
            Category{item.id, int(i), item.targets.flags(),
                     CleanupDetailCategoryHeader::checkState(item, store_.itemFigures(item))});
    }
}

// Walks the store's list with the same filter as load and compares each shown item with the
// category at its turn. The two filters must stay alike, or every change would look like a new
// list.
bool CleanupDetailModel::sameShape() const
{
    // A rescan gives every item and path a new identifier, so the items' identifiers and the paths'
    // number and ends tell a new list from a changed selection.
    const std::vector<CleanupItem>& items = store_.cleanupItems();
    size_t next = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (module_ != CleanerModule::smartScan && items[i].module != module_)
            continue;
        if (next >= categories_.size())
            return false;
        const Category& category = categories_[next++];
        const CleanupItem& item = items[i];
        // The position counts as well: an item moved from 2 to 3 by one inserted before it, even
        // of another module, needs a reload, because storeIndex would point at the wrong item.
        if (category.itemId != item.id || category.storeIndex != int(i) ||
            category.flags.size() != item.targets.size())
            return false;
    }
    // Categories left over mean that items have gone from the end of the list.
    return next == categories_.size();
}

// A reset makes views forget their open rows and their current row, so it is kept for a list of
// another shape. Otherwise the differences are announced in place.
void CleanupDetailModel::storeChanged()
{
    if (!sameShape()) {
        beginResetModel();
        load();
        endResetModel();
        return;
    }
    const std::vector<CleanupItem>& items = store_.cleanupItems();
    for (size_t c = 0; c < categories_.size(); ++c) {
        Category& category = categories_[c];
        // sameShape has just matched each storeIndex against this list, so the position needs no
        // further test.
        const CleanupItem& item = items[size_t(category.storeIndex)];
        const QModelIndex parentIndex = categoryIndex(int(c));
        // One signal for each run of changed paths rather than one for each path. Naming
        // CheckStateRole alone lets a CheckRowsView repaint a longer run without measuring its
        // rows.
        for (const auto& [first, last] : TargetFlags::update(category.flags, item.targets))
            emit dataChanged(index(first, 0, parentIndex), index(last, 0, parentIndex), {Qt::CheckStateRole});
        // The header's figures follow the item's flag as well as its paths.
        category.state = CleanupDetailCategoryHeader::checkState(item, store_.itemFigures(item));
        // No roles are named, as the size and the path count may have changed along with the
        // checkbox.
        emit dataChanged(parentIndex, parentIndex);
    }
}

void CleanupDetailModel::selectionChanged(const CleanerStore::SelectionChange& change)
{
    // Only the items the write named, and for a tick only its path and its header.
    const std::vector<CleanupItem>& items = store_.cleanupItems();
    for (const int storeIndex : change.items) {
        // With categories at the store positions 0, 2 and 5, a change to 2 finds the second one. A
        // change to 3 stops at 5, which is not equal, and is skipped as an item this sheet doesn't
        // show.
        const auto shown =
            std::lower_bound(categories_.begin(), categories_.end(), storeIndex,
                             [](const Category& category, int index) { return category.storeIndex < index; });
        if (shown == categories_.end() || shown->storeIndex != storeIndex)
            continue;
        Category& category = *shown;
        const CleanupItem& item = items[size_t(storeIndex)];
        const QModelIndex parentIndex = categoryIndex(int(shown - categories_.begin()));
        // A single named path is compared alone, without a walk over the others. With no path
        // named, or one beyond the known rows, all paths of the item are compared.
        if (change.target && size_t(*change.target) < category.flags.size()) {
            const int t = *change.target;
            const bool ticked = item.targets.isSelected(size_t(t));
            // A write that left the tick as it was announces nothing for the path.
            if (category.flags[size_t(t)] != ticked) {
                category.flags[size_t(t)] = ticked;
                emit dataChanged(index(t, 0, parentIndex), index(t, 0, parentIndex), {Qt::CheckStateRole});
            }
        } else {
            for (const auto& [first, last] : TargetFlags::update(category.flags, item.targets))
                emit dataChanged(index(first, 0, parentIndex), index(last, 0, parentIndex),
                                 {Qt::CheckStateRole});
        }
        // Done even when no path changed, because the item's own flag may have.
        category.state = CleanupDetailCategoryHeader::checkState(item, store_.itemFigures(item));
        emit dataChanged(parentIndex, parentIndex);
    }
}

// With 3 files the rows are title 0, files 1 to 3, title 4, and the first category is row (1 + 3)
// + 1 = 5. Without files it is row 1. All conversions between rows and categories go through this
// number.
int CleanupDetailModel::firstCategoryRow() const
{
    // "Largest Items" and its files come first when there are any, then the "Cleanup Items" header.
    return (candidates_.empty() ? 0 : 1 + int(candidates_.size())) + 1;
}

QModelIndex CleanupDetailModel::categoryIndex(int category) const
{
    return index(firstCategoryRow() + category, 0);
}

// An invalid index when the item is not among those shown.
QModelIndex CleanupDetailModel::indexOf(const Identifier& itemId) const
{
    for (size_t c = 0; c < categories_.size(); ++c)
        if (categories_[c].itemId == itemId)
            return categoryIndex(int(c));
    return {};
}

// Positions in the store's list, not rows of this model.
std::vector<int> CleanupDetailModel::itemIndices() const
{
    std::vector<int> result;
    for (const Category& category : categories_)
        result.push_back(category.storeIndex);
    return result;
}

QModelIndex CleanupDetailModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex asks rowCount, so rows out of range and children of titles, files and paths end
    // here with an invalid index.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, topLevel);
    // The path remembers its category in the id. Under row 6, with the first category at 5, it is
    // 6 - 5 + 1 = 2; the added one keeps 0 free for top-level rows.
    return createIndex(row, column, quintptr(parent.row() - firstCategoryRow() + 1));
}

QModelIndex CleanupDetailModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    // Undoes the step in index: id 2 with the first category at 5 leads back to row 5 + 2 - 1 = 6.
    return createIndex(firstCategoryRow() + int(child.internalId()) - 1, 0, topLevel);
}

int CleanupDetailModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return firstCategoryRow() + int(categories_.size());
    if (kind(parent) != RowKind::category)
        return 0;
    // The number of paths when last loaded, not the store's present one. Views must not see a
    // count change before the reset announces it.
    return int(categories_[size_t(parent.row() - firstCategoryRow())].flags.size());
}

int CleanupDetailModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool CleanupDetailModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

// Needs a valid index: an invalid one has row -1 and would pass for a candidate, so the callers
// rule it out first.
CleanupDetailModel::RowKind CleanupDetailModel::kind(const QModelIndex& index) const
{
    if (index.internalId() != topLevel)
        return RowKind::target;
    const int row = index.row();
    if (row >= firstCategoryRow())
        return RowKind::category;
    // With no largest files both tests mean row 0, the only title.
    if (row == firstCategoryRow() - 1 || row == 0)
        return RowKind::sectionHeader;
    return RowKind::candidate;
}

// Serves category and path rows alike, giving a path the item that owns it. Titles and files give
// null. The pointer leads into the store's list and is meant for use at once, not for keeping,
// since the list can be replaced.
const CleanupItem* CleanupDetailModel::item(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    int category = -1;
    if (index.internalId() != topLevel)
        category = int(index.internalId()) - 1;
    else if (kind(index) == RowKind::category)
        category = index.row() - firstCategoryRow();
    if (category < 0 || size_t(category) >= categories_.size())
        return nullptr;
    // Until the store's change signal reaches the model the list may already be a new one.
    const std::vector<CleanupItem>& items = store_.cleanupItems();
    const Category& shown = categories_[size_t(category)];
    // Both tests are needed: a new list may be shorter, or hold another item at the same position.
    if (size_t(shown.storeIndex) >= items.size() || items[size_t(shown.storeIndex)].id != shown.itemId)
        return nullptr;
    return &items[size_t(shown.storeIndex)];
}

const CleanupTarget* CleanupDetailModel::target(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == topLevel)
        return nullptr;
    const CleanupItem* owner = item(index);
    // The row comes from the kept count, so it is tested against the paths the item has now.
    if (!owner || size_t(index.row()) >= owner->targets.size())
        return nullptr;
    return &owner->targets[size_t(index.row())];
}

const FileCandidate* CleanupDetailModel::candidate(const QModelIndex& index) const
{
    if (!index.isValid() || kind(index) != RowKind::candidate)
        return nullptr;
    // Row 0 is the title, so file 0 is in row 1.
    return &candidates_[size_t(index.row() - 1)];
}

// A role that a kind doesn't answer leaves the switch, and the code after it still gives KindRole
// before falling back to an empty value.
QVariant CleanupDetailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (kind(index)) {
    case RowKind::sectionHeader:
        // Row 0 is the title of the largest files only when there are some; otherwise it is
        // already the title of the cleanup items.
        if (role == Qt::DisplayRole)
            return L::tr(index.row() == 0 && !candidates_.empty() ? QStringLiteral("最大项目")
                                                                  : QStringLiteral("清理项目"));
        break;
    case RowKind::candidate: {
        // Needs no test for null: the kind has just been found to be candidate.
        const FileCandidate& file = *candidate(index);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return file.name;
        case Qt::AccessibleDescriptionRole:
            return file.location + QStringLiteral(", ") + file.size;
        case SizeTextRole:
            return file.size;
        case DetailTextRole:
            return file.location + QStringLiteral(" · ") + file.modified;
        default:
            break;
        }
        break;
    }
    case RowKind::category: {
        const CleanupItem* found = item(index);
        if (!found)
            break;
        const CleanupItem& shown = *found;
        const Category& category = categories_[size_t(index.row() - firstCategoryRow())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return shown.title;
        case Qt::CheckStateRole:
            // The state last announced, as kept by the two change handlers; a path's tick further
            // down is read from the store directly.
            return int(category.state);
        case ItemIdRole:
            return shown.id;
        case SizeTextRole:
            return CleanupDetailCategoryHeader::sizeText(shown, store_.itemFigures(shown));
        case DetailTextRole:
            return CleanupDetailCategoryHeader::pathsText(shown, store_.itemFigures(shown));
        default:
            break;
        }
        break;
    }
    case RowKind::target: {
        const CleanupTarget* shown = target(index);
        if (!shown)
            break;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return shown->name;
        case Qt::CheckStateRole:
            return int(item(index)->targets.isSelected(size_t(index.row())) ? Qt::Checked : Qt::Unchecked);
        case ItemIdRole:
            return shown->id;
        case SizeTextRole:
            // The path's own figures, selected or not.
            return formattedBytes(shown->bytes);
        case DetailTextRole:
            return L::tr(QStringLiteral("%d 文件 · %@"), {shown->files, shown->modified});
        default:
            break;
        }
        break;
    }
    }
    // Stands after the switch so that a row whose item can't be found still tells its kind, on
    // which the delegate's choice of height and painting rests.
    if (role == KindRole)
        return int(kind(index));
    return {};
}

Qt::ItemFlags CleanupDetailModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const RowKind rowKind = kind(index);
    if (rowKind == RowKind::sectionHeader)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (rowKind == RowKind::target)
        result |= Qt::ItemNeverHasChildren;
    // An item that cannot be cleaned keeps its flags: neither it nor its paths can be ticked.
    const CleanupItem* owner = item(index);
    // A row whose item can't be found counts as not checkable, which also spares setData a null
    // owner.
    if ((rowKind == RowKind::category || rowKind == RowKind::target) && owner && owner->isCleanable)
        result |= Qt::ItemIsUserCheckable;
    if (rowKind == RowKind::candidate)
        result |= Qt::ItemNeverHasChildren;
    return result;
}

bool CleanupDetailModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // Anything but Unchecked ticks, a partly checked value included.
    const bool selected = value.toInt() != Qt::Unchecked;
    const CleanupItem* owner = item(index);
    // The store announces the change; the rows follow from its signal.
    if (kind(index) == RowKind::category)
        return store_.setItemSelected(owner->id, selected);
    const CleanupTarget* path = target(index);
    // False when the path is no longer there or the store turns the change down.
    return path && store_.setTargetSelected(owner->id, path->id, selected);
}
