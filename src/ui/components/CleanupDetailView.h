#pragma once

#include <QTreeView>

// The pre-clean sheet's tree. A change of check states alone repaints the visible rows: the rows keep their
// heights, and the tree's own handling measures every changed row with a walk over all rows before it
// (rows of differing heights), which grows with the square of a category's paths.
class CleanupDetailView : public QTreeView
{
    Q_OBJECT
public:
    explicit CleanupDetailView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void updateGeometries() override;
    // A category's header is one click target, as a disclosure's label is.
    void mouseMoveEvent(QMouseEvent* event) override;
};
