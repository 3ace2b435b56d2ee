#pragma once

#include <QWidget>

struct PanelContext;

// The login-items page's side card: enabled, disabled and all login agents, and the status line.
class LoginItemsSummaryPanel final : public QWidget
{
    Q_OBJECT
public:
    LoginItemsSummaryPanel(PanelContext& context, QWidget* parent);
};
