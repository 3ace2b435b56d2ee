#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QBoxLayout;

// Where the rows of a list stand: in a column, after the widgets already there when it is made, with an
// empty state in their place while there are none.
class RowColumn
{
public:
    // Makes the empty state for a column that is, or is not, waiting for a scan.
    using MakeEmpty = std::function<QWidget*(bool isScanning, QWidget* parent)>;

    RowColumn(QBoxLayout* column, MakeEmpty makeEmpty);
    RowColumn(const RowColumn&) = delete;
    RowColumn& operator=(const RowColumn&) = delete;

    QWidget* emptyState() const { return empty_; }

protected:
    QWidget* parent() const;
    // Puts the rows in this order from the first place on; with no rows the empty state stands there
    // instead. A row already in its place is left where it is, which only spares the layout taking it out
    // and putting it back: a row that moves keeps its focus as well, being the same widget.
    void place(const std::vector<QWidget*>& rows, bool isScanning);

private:
    QBoxLayout* column_;
    MakeEmpty makeEmpty_;
    int first_;
    QWidget* empty_ = nullptr;
    bool emptyScanning_ = false;
};

// The rows of a list kept by key across store changes: a row whose key is shown again is the same widget,
// updated in place, so the focus stays on it; new keys get new rows and the rows of keys no longer shown
// are deleted. Equal keys are told apart by their order among themselves.
template <typename Row, typename Key> class KeyedRows : public RowColumn
{
public:
    using RowColumn::RowColumn;

    // Shows one row per item, in this order. keyOf(item) gives the item's key, make(item, parent) a new
    // row and update(row, item) brings a kept row up to date.
    template <typename Items, typename KeyOf, typename Make, typename Update>
    void show(const Items& items, bool isScanning, KeyOf keyOf, Make make, Update update)
    {
        std::map<std::pair<Key, int>, Row*> kept;
        for (size_t i = 0; i < rows_.size(); ++i)
            kept.emplace(keys_[i], rows_[i]);
        std::map<Key, int> seen;
        std::vector<Row*> rows;
        std::vector<std::pair<Key, int>> keys;
        for (const auto& item : items) {
            Key key = keyOf(item);
            const int occurrence = seen[key]++;
            std::pair<Key, int> full(std::move(key), occurrence);
            const auto found = kept.find(full);
            if (found != kept.end()) {
                rows.push_back(found->second);
                kept.erase(found);
                update(rows.back(), item);
            } else {
                rows.push_back(make(item, parent()));
            }
            keys.push_back(std::move(full));
        }
        for (const auto& [key, gone] : kept)
            delete gone;
        rows_ = std::move(rows);
        keys_ = std::move(keys);
        place(std::vector<QWidget*>(rows_.begin(), rows_.end()), isScanning);
    }

    size_t size() const { return rows_.size(); }
    Row* row(size_t index) const { return rows_[index]; }
    const std::vector<Row*>& rows() const { return rows_; }

private:
    std::vector<Row*> rows_;
    std::vector<std::pair<Key, int>> keys_;
};
