#pragma once

#include "engine/Models.h"
#include "ui/main_window/ItemRowSet.h"
#include "ui/main_window/ListCard.h"

class QLabel;
struct PanelContext;

// The app uninstaller's card: one row per application item that passes the item filter. The card follows
// the store: rows are kept, with their disclosure state, and updated in place.
class AppUninstallerListPanel : public ListCard
{
    Q_OBJECT
public:
    AppUninstallerListPanel(PanelContext& context, QWidget* parent);

    const ItemRowSet& rows() const { return rows_; }

private:
    void refresh();

    PanelContext& context_;
    QLabel* count_;
    ItemRowSet rows_;
};
