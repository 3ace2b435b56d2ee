#pragma once

#include "ui/main_window/SelfArrangingWidget.h"

#include <QMargins>

class QLabel;
struct PanelContext;

// The bar above the scrolling page: the module's title and subtitle, the item filter (not on the login
// items page), the refresh icon and the home-folder icon. Built once; follows the module and the store.
// Where the title, the filter and the icons do not fit one row, the filter moves to a row of its own under
// the icons and the title wraps beside them: no item ever covers another.
class TopBar final : public SelfArrangingWidget
{
    Q_OBJECT
public:
    TopBar(PanelContext& context, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    static constexpr QMargins margins{24, 18, 24, 14};
    static constexpr int spacing = 12;
    static constexpr int headingSpacing = 4;
    static constexpr int pickerRowSpacing = 10;

    struct Arrangement
    {
        bool oneRow;
        int headingsWidth;
    };
    Arrangement arrangementAt(int width) const;
    int headingsHeight(int width) const;
    void arrange() override;

    // Shows the selected module and the store's state in the same widgets.
    void refresh();

    PanelContext& context_;
    QLabel* heading_;
    QLabel* caption_;
    QWidget* picker_;
    QWidget* refresh_;
    QWidget* home_;
};
