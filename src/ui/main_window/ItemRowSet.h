#pragma once

#include "engine/Models.h"
#include "ui/main_window/KeyedRows.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CleanerStore;
class QVBoxLayout;
class QWidget;

// The rows of one item list, kept across store changes and rescans and updated in place. A row is known by
// its item's module and title (and which of equal titles it is), since every scan gives its items new
// identifiers; the row's actions reach the store by the identifier it shows now. Rows sit in the list's
// column after the widgets already there; with no items the column shows the empty state instead.
class ItemRowSet
{
public:
    // Makes the row for an item; `id` holds the identifier the row shows now, for its actions.
    using Make = std::function<QWidget*(const CleanupItem& item, std::shared_ptr<const Identifier> id)>;
    using Update = std::function<void(QWidget* row, const CleanupItem& item)>;

    ItemRowSet(QVBoxLayout* column, Make make, Update update);

    // Shows the items at these indices, in this order.
    void show(const std::vector<CleanupItem>& items, const std::vector<int>& indices, bool isScanning);
    // Updates in place only the shown rows of the items at these indices; no row comes or goes.
    void update(const std::vector<CleanupItem>& items, const std::vector<int>& changed);

    // Called on the store's selection signal, before the refresh it brings: `keepsPlaces` says that the
    // write cannot make rows come or go (the list is shown and does not filter by selection).
    void noteSelectionWrite(bool keepsPlaces) { selectionOnly_ = keepsPlaces; }
    // Follows the store: after a selection write noted as keeping places, only the rows of the items it
    // names are updated; after anything else the items at `indices()` are shown anew.
    void refresh(const CleanerStore& store, const std::function<std::vector<int>()>& indices);

    size_t size() const { return rows_.size(); }
    QWidget* row(size_t index) const { return rows_.row(index); }
    // Which item each row shows, top to bottom: its index in the items last shown.
    const std::vector<int>& indices() const { return indices_; }
    QWidget* emptyState() const { return rows_.emptyState(); }

private:
    KeyedRows<QWidget, QString> rows_;
    Make make_;
    Update update_;
    std::map<const QWidget*, std::shared_ptr<Identifier>> ids_;
    std::vector<int> indices_;
    bool selectionOnly_ = false;
};
