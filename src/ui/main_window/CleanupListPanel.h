#pragma once

#include "ui/main_window/ListCard.h"

struct PanelContext;

// The titled card of the cleanup items of the selected module (every module on the smart-scan page) that
// pass the item filter, one row per item in the store's order. The header counts the module's selected
// items whatever the filter shows.
class CleanupListPanel : public ListCard
{
    Q_OBJECT
public:
    // The title is shown as given.
    CleanupListPanel(PanelContext& context, QString title, QWidget* parent);
};
