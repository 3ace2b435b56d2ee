/*
 * Keeps a list's row widgets matched to store items through two paths. A selection change updates
 * the affected rows directly by index, while refresh() compares the record, scanning state and
 * indices with those last shown and calls show() only when something differs. show() reuses rows
 * by key and gives each a shared identifier that its actions read.
 */
#include "ui/main_window/ItemRowSet.h"

#include "state/CleanerStore.h"
#include "ui/main_window/ListRows.h"

#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <utility>

ItemRowSet::ItemRowSet(QVBoxLayout* column, const CleanerStore& store, QObject* owner, Make make,
                       Update update)
    : rows_(column, &ListRows::emptyState), make_(std::move(make)), update_(std::move(update))
{
    // The write changed flags only: no row comes or goes here. Rows a filter by selection adds or drops
    // follow in the refresh.
    QObject::connect(&store, &CleanerStore::selectionChanged, owner,
                     [this, &store](const CleanerStore::SelectionChange& change) {
                         // The indices are positions in the list last shown. After the results
                         // generation moves on they may name other items, so such a change is left
                         // to refresh().
                         if (shown_ && shownGeneration_ == store.resultsGeneration())
                             this->update(store.cleanupItems(), change.items);
                     });
}

void ItemRowSet::update(const std::vector<CleanupItem>& all, const std::vector<int>& changed)
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int index = indices_[i];
        // The binary search requires `changed` in ascending order.
        if (std::binary_search(changed.begin(), changed.end(), index) && size_t(index) < all.size())
            update_(rows_.row(i), all[size_t(index)]);
    }
}

void ItemRowSet::show(const std::vector<CleanupItem>& all, const std::vector<int>& indices, bool isScanning)
{
    rows_.show(
        indices, isScanning,
        [&all](int index) {
            const CleanupItem& item = all[size_t(index)];
            // Two items with the same module and title share this key; KeyedRows then pairs them
            // with their old rows by order of appearance.
            return Enums::rawValue(item.module) + QLatin1Char('/') + item.title;
        },
        [this, &all](int index, QWidget*) {
            // The row's actions hold this same object, so assigning a new identifier to a kept row
            // redirects them without reconnecting anything.
            auto id = std::make_shared<Identifier>(all[size_t(index)].id);
            QWidget* row = make_(all[size_t(index)], id);
            ids_[row] = std::move(id);
            return row;
        },
        [this, &all](QWidget* row, int index) {
            *ids_.at(row) = all[size_t(index)].id;
            update_(row, all[size_t(index)]);
        });
    // The identifiers of deleted rows go with them.
    std::map<const QWidget*, std::shared_ptr<Identifier>> kept;
    // show() has already deleted the dropped rows. Their old pointers remain here only as map keys
    // and are not dereferenced.
    for (QWidget* row : rows_.rows())
        kept.emplace(row, ids_.at(row));
    ids_ = std::move(kept);
    indices_ = indices;
}

void ItemRowSet::refresh(const CleanerStore& store, const std::function<std::vector<int>()>& indices)
{
    // Evaluated on every call, before the early return, so anything the callback does besides
    // computing indices happens even when the rows stay as they are.
    std::vector<int> next = indices();
    if (shown_ && shownGeneration_ == store.resultsGeneration() && shownScanning_ == store.isScanning() &&
        next == indices_)
        return;
    show(store.cleanupItems(), next, store.isScanning());
    shown_ = true;
    shownGeneration_ = store.resultsGeneration();
    shownScanning_ = store.isScanning();
}
