#pragma once

#include "engine/Models.h"
#include "ui/main_window/ItemRowSet.h"
#include "ui/main_window/ListCard.h"

#include <QString>

class QLabel;
struct PanelContext;

// The titled card of the cleanup items of its module (every module on the smart-scan page) that pass the
// item filter, one row per item in the store's order. The header counts the module's selected items
// whatever the filter shows. The card follows the store: rows are kept and updated in place.
class CleanupListPanel : public ListCard
{
    Q_OBJECT
public:
    // The title is shown as given.
    CleanupListPanel(PanelContext& context, QString title, QWidget* parent);

    const ItemRowSet& rows() const { return rows_; }

private:
    void refresh();

    PanelContext& context_;
    CleanerModule module_;
    QLabel* count_;
    ItemRowSet rows_;
};
