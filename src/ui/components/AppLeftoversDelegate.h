#pragma once

#include "ui/components/CleanupTargetPainter.h"

#include <QStyledItemDelegate>

// Paints the leftover list of an application card: one target line per row (CleanupTargetPainter), rows
// six points apart. A click on a checkbox, or Space, ticks through the model; the magnifier reveals the
// path in the file manager.
class AppLeftoversDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit AppLeftoversDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // A row's line, without the gap below it, and where its controls lie.
    QRect line(const QRect& row) const;
    QRect checkBoxRect(const QRect& row) const { return painter_.checkBoxRect(line(row)); }
    QRect revealRect(const QRect& row) const { return CleanupTargetPainter::revealRect(line(row)); }
    // The height of one row, its gap included.
    int rowHeight() const { return painter_.height() + gap; }

    static constexpr int gap = 6;

private:
    CleanupTargetPainter painter_;
};
