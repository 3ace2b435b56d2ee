/*
 * Keeps a block of rows, or one empty state, in a box layout from a start position fixed at
 * construction. Widgets ahead of the block must therefore stay in number, or the rows land in the
 * wrong place.
 */
#include "ui/main_window/KeyedRows.h"

#include <QBoxLayout>

RowColumn::RowColumn(QBoxLayout* column, MakeEmpty makeEmpty)
    : column_(column), makeEmpty_(std::move(makeEmpty)), first_(column->count())
{
}

QWidget* RowColumn::parent() const
{
    return column_->parentWidget();
}

void RowColumn::place(const std::vector<QWidget*>& rows, bool isScanning)
{
    // The empty state is also replaced when only the scanning flag changed, since it was made for
    // the other value.
    if (empty_ && (!rows.empty() || emptyScanning_ != isScanning)) {
        delete empty_;
        empty_ = nullptr;
    }
    if (rows.empty() && !empty_ && makeEmpty_) {
        empty_ = makeEmpty_(isScanning, parent());
        emptyScanning_ = isScanning;
        column_->insertWidget(first_, empty_);
        empty_->show();
    }
    // Going from the top, the places before this one are already final, so an insertion only
    // shifts rows still to be checked.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int place = first_ + int(i);
        if (column_->indexOf(rows[i]) != place) {
            column_->removeWidget(rows[i]);
            column_->insertWidget(place, rows[i]);
        }
        if (!rows[i]->isVisibleTo(parent()))
            rows[i]->show();
    }
}
