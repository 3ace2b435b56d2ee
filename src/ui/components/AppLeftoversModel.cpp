#include "ui/components/AppLeftoversModel.h"

#include "state/CleanerStore.h"
#include "ui/components/TargetFlags.h"

AppLeftoversModel::AppLeftoversModel(CleanerStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store)
{
}

void AppLeftoversModel::load(const CleanupItem& item)
{
    itemId_ = item.id;
    cleanable_ = item.isCleanable;
    flags_ = item.targets.flags();
}

void AppLeftoversModel::setItem(const CleanupItem& item)
{
    // A rescan gives the item and its targets new identifiers; the same item with as many targets differs
    // only in its flags.
    if (item.id != itemId_ || item.isCleanable != cleanable_ || item.targets.size() != flags_.size()) {
        beginResetModel();
        load(item);
        endResetModel();
        return;
    }
    for (const auto& [first, last] : TargetFlags::update(flags_, item.targets))
        emit dataChanged(index(first), index(last), {Qt::CheckStateRole});
}

const CleanupItem* AppLeftoversModel::item() const
{
    const std::vector<CleanupItem>& items = store_.cleanupItems();
    const CleanupItem* found = nullptr;
    if (storeIndex_ < items.size() && items[storeIndex_].id == itemId_) {
        found = &items[storeIndex_];
    } else if ((found = store_.item(itemId_))) {
        storeIndex_ = size_t(found - items.data());
    }
    // Until the owner shows the model the new record, rows are read only while they still match.
    if (!found || found->targets.size() != flags_.size())
        return nullptr;
    return found;
}

const CleanupTarget* AppLeftoversModel::target(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const CleanupItem* owner = item();
    if (!owner || size_t(index.row()) >= owner->targets.size())
        return nullptr;
    return &owner->targets[size_t(index.row())];
}

int AppLeftoversModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(flags_.size());
}

QVariant AppLeftoversModel::data(const QModelIndex& index, int role) const
{
    const CleanupTarget* shown = target(index);
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shown->name;
    case Qt::CheckStateRole:
        return int(item()->targets.isSelected(size_t(index.row())) ? Qt::Checked : Qt::Unchecked);
    default:
        return {};
    }
}

Qt::ItemFlags AppLeftoversModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The targets of an item that cannot be cleaned keep their flags.
    if (cleanable_)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool AppLeftoversModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const CleanupTarget* shown = target(index);
    // The store announces the change; the rows follow when the owner shows the new record.
    return shown && store_.setTargetSelected(itemId_, shown->id, value.toInt() != Qt::Unchecked);
}
