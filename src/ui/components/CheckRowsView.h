#pragma once

#include <QTreeView>

// A tree (or flat list) of delegate-painted rows with checkboxes. A change of check states alone repaints
// the visible rows: the rows keep their heights, and the tree's own handling measures every changed row
// with a walk over all rows before it (rows of differing heights), which grows with the square of the
// rows ticked at once.
class CheckRowsView : public QTreeView
{
    Q_OBJECT
public:
    explicit CheckRowsView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void updateGeometries() override;
    // The current row carries the accent focus ring while the list has the keyboard's focus, whatever
    // kind of row it is.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
};
