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
//
// A selection write updates the rows of the items it names as it is announced, whoever else listens;
// the list's refresh then shows rows anew only when the record, the items shown or the scanning state
// moved on.
class ItemRowSet
{
public:
    // Makes the row for an item; `id` holds the identifier the row shows now, for its actions.
    using Make = std::function<QWidget*(const CleanupItem& item, std::shared_ptr<const Identifier> id)>;
    using Update = std::function<void(QWidget* row, const CleanupItem& item)>;

    // The rows live as long as `owner`, the list that holds the column.
    ItemRowSet(QVBoxLayout* column, const CleanerStore& store, QObject* owner, Make make, Update update);

    // Shows the items at these indices, in this order.
    void show(const std::vector<CleanupItem>& items, const std::vector<int>& indices, bool isScanning);
    // Updates in place only the shown rows of the items at these indices; no row comes or goes.
    void update(const std::vector<CleanupItem>& items, const std::vector<int>& changed);

    // Follows the store: shows the items at `indices()` anew unless these are the rows already shown, of
    // the same record and scanning state.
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
    // What the rows were last shown from.
    uint64_t shownGeneration_ = 0;
    bool shownScanning_ = false;
    bool shown_ = false;
};
