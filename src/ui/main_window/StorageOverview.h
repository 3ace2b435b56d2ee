#pragma once

#include "engine/Models.h"
#include "ui/components/Theme.h"

#include <vector>

class CleanerStore;
class ElidedLabel;
class StorageSegmentBar;
class QGridLayout;
struct PanelContext;

// The smart-scan page's disk card: the volume and the store's disk summary, the segment bar and a legend
// that puts as many 120-point columns side by side as fit. Follows the store in place.
class StorageOverview final : public GlassPanel
{
    Q_OBJECT
public:
    StorageOverview(PanelContext& context, QWidget* parent);

    // The store's segments, or three placeholders while it has none.
    static std::vector<StorageSegment> activeSegments(const CleanerStore& store);
    // Adaptive columns of at least 120 points, 12 apart.
    static int legendColumns(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void arrangeLegend(int columns);

    const CleanerStore& store_;
    ElidedLabel* summary_;
    StorageSegmentBar* bar_;
    std::vector<StorageSegment> shownSegments_;
    QWidget* legend_;
    QGridLayout* legendGrid_;
    std::vector<QWidget*> legendCells_;
    int legendColumns_ = 0;
};
