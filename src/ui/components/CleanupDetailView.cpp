#include "ui/components/CleanupDetailView.h"

#include <QScrollBar>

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
