#include "ui/components/CleanupDetailView.h"

#include "ui/components/CleanupDetailModel.h"

#include <QMouseEvent>
#include <QScrollBar>

CleanupDetailView::CleanupDetailView(QWidget* parent) : QTreeView(parent)
{
    setMouseTracking(true);
}

void CleanupDetailView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool header = index.isValid() && index.data(CleanupDetailModel::KindRole).toInt() ==
                                               int(CleanupDetailModel::RowKind::category);
    if (header)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QTreeView::mouseMoveEvent(event);
}

void CleanupDetailView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles)
{
    if (roles.size() == 1 && roles.front() == Qt::CheckStateRole && topLeft != bottomRight) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void CleanupDetailView::updateGeometries()
{
    QTreeView::updateGeometries();
    // The wheel moves the list as far as the scrolling page it replaces did, not by a fraction of a row.
    verticalScrollBar()->setSingleStep(20);
}
