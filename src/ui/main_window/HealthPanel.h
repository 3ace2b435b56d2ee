#pragma once

#include "ui/components/Theme.h"
#include "ui/main_window/MetricFigure.h"

#include <vector>

class CleanerStore;
class MetricRow;
struct PanelContext;

// The smart-scan page's "系统健康" card: login agents, background folders and privacy traces of the last
// scan as metric rows.
class HealthPanel final : public GlassPanel
{
    Q_OBJECT
public:
    HealthPanel(PanelContext& context, QWidget* parent);

    static std::vector<MetricFigure> metrics(const CleanerStore& store);

private:
    void refresh();

    const CleanerStore& store_;
    std::vector<MetricRow*> rows_;
};
