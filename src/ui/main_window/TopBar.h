#pragma once

#include <QWidget>

struct PanelContext;

// The bar above the scrolling page: the module's title and subtitle, the item filter (not on the login
// items page), the refresh icon and the home-folder icon.
class TopBar final : public QWidget
{
    Q_OBJECT
public:
    TopBar(PanelContext& context, QWidget* parent);
};
