#pragma once

#include <QWidget>

struct PanelContext;

// The bar below the scrolling page. On the login-items page: the enabled count, System Settings and a
// rescan; on every other page: the selected size, the preview and the clean (which only asks for
// confirmation). While the store is busy, a spinner and one line of progress.
class BottomActionBar final : public QWidget
{
    Q_OBJECT
public:
    BottomActionBar(PanelContext& context, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
