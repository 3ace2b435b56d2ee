#pragma once

#include "ui/main_window/ListCard.h"

struct PanelContext;

// The app uninstaller's card: one row per application item that passes the item filter.
class AppUninstallerListPanel : public ListCard
{
    Q_OBJECT
public:
    AppUninstallerListPanel(PanelContext& context, QWidget* parent);
};
