/*
 * Shows a pointing hand while the mouse is over a category row and restores the inherited cursor
 * over other rows and empty space.
 */
#include "ui/components/CleanupDetailView.h"

#include "ui/components/CleanupDetailModel.h"

#include <QMouseEvent>

CleanupDetailView::CleanupDetailView(QWidget* parent) : CheckRowsView(parent)
{
    // Without tracking, move events would arrive only while a button is held down.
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
    CheckRowsView::mouseMoveEvent(event);
}
