#pragma once

#include "engine/Models.h"

#include <QWidget>
#include <vector>

// The disk card's bar: one rounded block per segment, as wide as its share of the bar but never narrower
// than 8 points. The widths are not scaled back, so the blocks may run past the bar's end.
class StorageSegmentBar final : public QWidget
{
    Q_OBJECT
public:
    StorageSegmentBar(std::vector<StorageSegment> segments, QWidget* parent);

    void setSegments(std::vector<StorageSegment> segments);

    static std::vector<double> segmentWidths(const std::vector<StorageSegment>& segments, double barWidth);

    QSize sizeHint() const override { return {200, 18}; }
    QSize minimumSizeHint() const override { return {0, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<StorageSegment> segments_;
};
