#include "ui/components/CleanupDetailView.h"

void CleanupDetailView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles)
{
    if (roles.size() == 1 && roles.front() == Qt::CheckStateRole && topLeft != bottomRight) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}
