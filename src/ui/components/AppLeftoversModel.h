#pragma once

#include "engine/Models.h"

#include <QAbstractListModel>
#include <vector>

class CleanerStore;

// The targets of one application item of the store, the bundle first, as a checkable list. It reads the
// item in place, found by its identifier, and writes each tick as one store command. Its owner shows it
// the store's item after every change (setItem); the model then announces only the rows whose flag
// changed, or a reset when the item is another one or its targets changed.
class AppLeftoversModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit AppLeftoversModel(CleanerStore& store, QObject* parent = nullptr);

    // Follows the store's current record of the item; only its identifier and flags are kept.
    void setItem(const CleanupItem& item);
    const Identifier& itemId() const { return itemId_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The store's item and one of its targets as this model shows them; null when the store's list has
    // changed and the model has not been told yet.
    const CleanupItem* item() const;
    const CleanupTarget* target(const QModelIndex& index) const;

private:
    void load(const CleanupItem& item);

    CleanerStore& store_;
    Identifier itemId_;
    bool cleanable_ = false;
    // The targets' flags as last announced: the next record is compared against them.
    std::vector<bool> flags_;
    // Where the item was last found in the store's list, looked at first.
    mutable size_t storeIndex_ = 0;
};
