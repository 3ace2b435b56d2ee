#pragma once

#include "ui/components/CheckRowsView.h"

// The pre-clean sheet's tree: categories that open into their paths.
class CleanupDetailView : public CheckRowsView
{
    Q_OBJECT
public:
    explicit CleanupDetailView(QWidget* parent = nullptr);

protected:
    // A category's header is one click target, as a disclosure's label is.
    void mouseMoveEvent(QMouseEvent* event) override;
    // The section titles are no stops of the keyboard: the cursor goes past them, the way it was going.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
