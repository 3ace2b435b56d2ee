#pragma once

#include "engine/Models.h"
#include "ui/components/Theme.h"
#include "ui/main_window/MetricFigure.h"

#include <vector>

class CleanerStore;
class MetricRow;
class PermissionInlineWarning;
class QLabel;
class QVBoxLayout;
struct PanelContext;

// The "模块概览" card at the head of a module page's side column: what the module can free and how much
// of it is selected, the permission warning when the module is limited, and the store's status line.
// Follows the store in place.
class ModuleSummary final : public GlassPanel
{
    Q_OBJECT
public:
    ModuleSummary(PanelContext& context, QWidget* parent);

    static std::vector<MetricFigure> metrics(const CleanerStore& store, CleanerModule module);

private:
    void refresh();

    PanelContext& context_;
    QVBoxLayout* column_;
    std::vector<MetricRow*> rows_;
    PermissionInlineWarning* warning_ = nullptr;
    QLabel* status_;
};
