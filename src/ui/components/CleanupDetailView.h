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
};
