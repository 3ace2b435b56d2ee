#pragma once

#include "engine/Models.h"
#include "state/CleanerStore.h"

#include <QAbstractItemModel>
#include <vector>

// The pre-clean sheet's list as a tree: the "Largest Items" section with the scan's largest files, then the
// "Cleanup Items" section with one row per shown item, whose children are the item's paths. It reads the
// store's list in place and writes each tick as one store command by identifier; after a store change it
// announces only the rows whose check state changed. A category's state and figures are its header's
// (CleanupDetailCategoryHeader).
class CleanupDetailModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum class RowKind { sectionHeader, candidate, category, target };
    enum Role { KindRole = Qt::UserRole + 1, ItemIdRole, SizeTextRole, DetailTextRole };

    CleanupDetailModel(CleanerStore& store, CleanerModule module, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    RowKind kind(const QModelIndex& index) const;
    // The records behind a row; null for rows of another kind.
    const CleanupItem* item(const QModelIndex& index) const;
    const CleanupTarget* target(const QModelIndex& index) const;
    const FileCandidate* candidate(const QModelIndex& index) const;
    // The store's position of each shown item, in list order.
    std::vector<int> itemIndices() const;
    int categoryCount() const { return int(categories_.size()); }
    QModelIndex categoryIndex(int category) const;
    // The category row of an item; invalid when it is not shown.
    QModelIndex indexOf(const Identifier& itemId) const;
    const CleanerStore& store() const { return store_; }
    CleanerModule module() const { return module_; }

private:
    struct Category
    {
        Identifier itemId;
        int storeIndex;
        // The paths' flags as last announced: a store change is compared against them.
        std::vector<bool> flags;
        Qt::CheckState state;
    };

    void load();
    bool sameShape() const;
    void storeChanged();
    void selectionChanged(const CleanerStore::SelectionChange& change);
    int firstCategoryRow() const;

    CleanerStore& store_;
    CleanerModule module_;
    std::vector<FileCandidate> candidates_;
    std::vector<Category> categories_;
};
