#include "ui/main_window/ItemRowSet.h"

#include "ui/main_window/ListRows.h"

#include <QHash>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

ItemRowSet::ItemRowSet(QVBoxLayout* column, QWidget* owner, Make make, Update update)
    : column_(column), owner_(owner), make_(std::move(make)), update_(std::move(update)),
      first_(column->count())
{
}

void ItemRowSet::update(const std::vector<CleanupItem>& all, const std::vector<int>& changed)
{
    for (const Row& row : rows_) {
        const int index = row.widget->property("itemIndex").toInt();
        if (std::binary_search(changed.begin(), changed.end(), index) && size_t(index) < all.size())
            update_(row.widget, all[size_t(index)]);
    }
}

void ItemRowSet::show(const std::vector<CleanupItem>& all, const std::vector<int>& indices, bool isScanning)
{
    if (indices.empty()) {
        if (empty_ && emptyScanning_ != isScanning) {
            delete empty_;
            empty_ = nullptr;
        }
        if (!empty_) {
            empty_ = ListRows::emptyState(isScanning, owner_);
            emptyScanning_ = isScanning;
            column_->insertWidget(first_, empty_);
            empty_->show();
        }
    } else if (empty_) {
        delete empty_;
        empty_ = nullptr;
    }

    QHash<QString, size_t> kept;
    for (size_t i = 0; i < rows_.size(); ++i)
        kept.insert(rows_[i].key, i);
    QHash<QString, int> seen;
    std::vector<Row> shown;
    shown.reserve(indices.size());
    for (const int index : indices) {
        const CleanupItem* item = &all[size_t(index)];
        const QString base = Enums::rawValue(item->module) + QLatin1Char('/') + item->title;
        const QString key = base + QLatin1Char('#') + QString::number(seen[base]++);
        const auto found = kept.find(key);
        if (found != kept.end()) {
            Row row = rows_[found.value()];
            rows_[found.value()].widget = nullptr;
            *row.id = item->id;
            update_(row.widget, *item);
            shown.push_back(row);
        } else {
            auto id = std::make_shared<Identifier>(item->id);
            shown.push_back({key, make_(*item, id), id});
        }
        shown.back().widget->setProperty("itemIndex", index);
    }
    for (const Row& gone : rows_)
        delete gone.widget;

    // Placed in order; a row already in its place is left where it is, so its focus and geometry stay.
    for (size_t i = 0; i < shown.size(); ++i) {
        const int place = first_ + int(i);
        if (column_->indexOf(shown[i].widget) != place) {
            column_->removeWidget(shown[i].widget);
            column_->insertWidget(place, shown[i].widget);
        }
        if (!shown[i].widget->isVisibleTo(owner_))
            shown[i].widget->show();
    }
    // The owner's list of children follows the rows' order, as a search through them expects.
    for (const Row& row : shown)
        row.widget->raise();
    rows_ = std::move(shown);
}
