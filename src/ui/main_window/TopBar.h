#pragma once

#include <QWidget>

class QLabel;
struct PanelContext;

// The bar above the scrolling page: the module's title and subtitle, the item filter (not on the login
// items page), the refresh icon and the home-folder icon. Built once; follows the module and the store.
class TopBar final : public QWidget
{
    Q_OBJECT
public:
    TopBar(PanelContext& context, QWidget* parent);

private:
    // Shows the selected module and the store's state in the same widgets.
    void refresh();

    PanelContext& context_;
    QLabel* heading_;
    QLabel* caption_;
    QWidget* picker_;
    QWidget* refresh_;
};
