#include "ui/components/AppLeftoversDelegate.h"

#include "ui/components/AppLeftoversModel.h"
#include "ui/components/Workspace.h"

#include <QPainter>
#include <QToolTip>

namespace {
const CleanupTarget* targetOf(const QModelIndex& index)
{
    // Null for a model of another class, and also while the model cannot match its rows to the
    // store's item; callers then draw or reveal nothing.
    const auto* model = qobject_cast<const AppLeftoversModel*>(index.model());
    return model ? model->target(index) : nullptr;
}
} // namespace

AppLeftoversDelegate::AppLeftoversDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

QRect AppLeftoversDelegate::line(const QRect& row) const
{
    return {row.x(), row.y(), row.width(), painter_.height()};
}

QSize AppLeftoversDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), rowHeight()};
}

void AppLeftoversDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const CleanupTarget* target = targetOf(index);
    if (!target)
        return;
    painter->save();
    painter_.paint(*painter, option, line(option.rect), *target,
                   index.data(Qt::CheckStateRole).toInt() == Qt::Checked,
                   index.flags() & Qt::ItemIsUserCheckable);
    painter->restore();
}

bool AppLeftoversDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (painter_.action(event, line(option.rect))) {
    case CleanupTargetPainter::Action::none:
        return false;
    case CleanupTargetPainter::Action::consumed:
        return true;
    case CleanupTargetPainter::Action::toggle:
        if (index.flags() & Qt::ItemIsUserCheckable) {
            const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        return true;
    case CleanupTargetPainter::Action::reveal:
        // No existence test: a target removed since the scan is handed over all the same.
        if (const CleanupTarget* target = targetOf(index))
            Workspace::reveal(target->url.path());
        return true;
    }
    return false;
}

bool AppLeftoversDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex&)
{
    if (CleanupTargetPainter::showRevealHelp(event, view, line(option.rect)))
        return true;
    // No magnifier under the pointer, so a tooltip left over from another row is taken down.
    QToolTip::hideText();
    return true;
}
