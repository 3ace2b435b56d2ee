#pragma once

#include <QWidget>

class BusySpinner;
class QHBoxLayout;
class QLabel;
class QPushButton;
struct PanelContext;

// The bar below the scrolling page. On the login-items page: the enabled count, System Settings and a
// rescan; on every other page: the selected size, the preview and the clean (which only asks for
// confirmation). While the store is busy, a spinner and one line of progress. Built once; follows the
// module and the store.
class BottomActionBar final : public QWidget
{
    Q_OBJECT
public:
    BottomActionBar(PanelContext& context, QWidget* parent);

    QPushButton* cleanButton() const { return clean_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows the selected module and the store's state in the same widgets.
    void refresh();

    PanelContext& context_;
    QHBoxLayout* row_;
    int stretchIndex_;
    QLabel* summaryIcon_;
    QLabel* summaryText_;
    QString summarySymbol_;
    BusySpinner* spinner_;
    QLabel* progress_;
    QPushButton* settings_;
    QPushButton* rescan_;
    QPushButton* preview_;
    QPushButton* clean_;
    QString cleanSymbol_;
};
