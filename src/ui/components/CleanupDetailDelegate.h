#pragma once

#include "ui/components/CleanupDetailModel.h"
#include "ui/components/CleanupTargetPainter.h"

#include <QStyledItemDelegate>

// Paints the rows of the pre-clean sheet's tree as the sheet's parts look: section titles, the largest
// files (icon tile, name, folder and date, size), category headers (disclosure, checkbox, icon tile, title
// with risk badge, description, size and path counts) and path rows (CleanupTargetPainter). A click on a
// checkbox ticks through the model, a click elsewhere on a header asks for the category to open or close,
// and a largest file's line or a path's magnifier reveals it in the file manager.
class CleanupDetailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CleanupDetailDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a row's parts lie within its rectangle.
    QRect checkBoxRect(const QRect& row, CleanupDetailModel::RowKind kind) const;
    QRect revealRect(const QRect& row) const;

    // Page margins of the list, left and right.
    static constexpr int margin = 20;
    // Path rows sit under their header's checkbox.
    static constexpr int pathIndent = 24;

signals:
    void expansionToggleRequested(const QModelIndex& index);

private:
    void paintSection(QPainter& painter, const QRect& row, const QModelIndex& index) const;
    void paintCandidate(QPainter& painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const;
    bool candidateEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index);
    void paintCategory(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintTarget(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    int checkBoxWidth_;
    int sectionHeight_;
    int categoryHeight_;
    CleanupTargetPainter target_;
    int candidateHeight_;
};
