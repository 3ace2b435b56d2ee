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

QModelIndex CleanupDetailView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = CheckRowsView::moveCursor(action, modifiers);
    const auto isTitle = [](const QModelIndex& index) {
        return index.isValid() && index.data(CleanupDetailModel::KindRole).toInt() ==
                                      int(CleanupDetailModel::RowKind::sectionHeader);
    };
    if (!isTitle(next))
        return next;
    const bool upwards =
        action == MoveUp || action == MovePrevious || action == MovePageUp || action == MoveEnd;
    const QModelIndex past = upwards ? indexAbove(next) : indexBelow(next);
    // Nothing beyond the title (the list's top, or an empty section): the cursor stays.
    if (!past.isValid() || isTitle(past))
        return currentIndex().isValid() && !isTitle(currentIndex()) ? currentIndex() : QModelIndex();
    return past;
}
