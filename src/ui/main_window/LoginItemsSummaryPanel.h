#pragma once

#include <QWidget>
#include <array>

class MetricRow;
class QLabel;
struct PanelContext;

// The login-items page's side card: enabled, disabled and all login agents, and the status line.
class LoginItemsSummaryPanel final : public QWidget
{
    Q_OBJECT
public:
    LoginItemsSummaryPanel(PanelContext& context, QWidget* parent);

private:
    void refresh();

    PanelContext& context_;
    std::array<MetricRow*, 3> rows_{};
    QLabel* status_;
};
