#include "ui/components/CheckRowsView.h"

#include "ui/components/Theme.h"

#include <QScrollBar>

CheckRowsView::CheckRowsView(QWidget* parent) : QTreeView(parent)
{
}

void CheckRowsView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                const QList<int>& roles)
{
    if (roles.size() == 1 && roles.front() == Qt::CheckStateRole && topLeft != bottomRight) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void CheckRowsView::updateGeometries()
{
    QTreeView::updateGeometries();
    // The wheel moves the list as far as the scrolling page it sits in does, not by a fraction of a row.
    verticalScrollBar()->setSingleStep(20);
}

void CheckRowsView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    if (index == currentIndex())
        Theme::paintFocusRing(*painter, *this,
                              QRect(0, option.rect.y(), viewport()->width(), option.rect.height()), 6);
}
