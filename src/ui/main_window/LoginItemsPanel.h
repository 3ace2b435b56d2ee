#pragma once

#include "engine/Models.h"
#include "ui/main_window/KeyedRows.h"

#include <QWidget>
#include <memory>
#include <vector>

class ListCard;
class QLabel;
class StartupItemRow;
struct PanelContext;

struct StartupItemCounts
{
    int enabled = 0;
    int disabled = 0;
    int total = 0;
};
StartupItemCounts startupItemCounts(const std::vector<StartupItem>& items);

// The login-items module's page content: what the page is about with the system's own login items and
// a refresh, then the login agents, each of which can be disabled or restored. Follows the store in place:
// rows are kept by agent and updated.
class LoginItemsPanel final : public QWidget
{
    Q_OBJECT
public:
    LoginItemsPanel(PanelContext& context, QWidget* parent);

private:
    void refresh();

    PanelContext& context_;
    QWidget* refresh_ = nullptr;
    ListCard* items_;
    QLabel* count_;
    std::unique_ptr<KeyedRows<StartupItemRow, QString>> rows_;
};
