/*
 * Draws a row of coloured blocks from a list of fractions. Each repaint works out the widths
 * afresh from the stored segments and the widget's current width, so a resize needs no extra step
 * and nothing is cached between paints.
 */
#include "ui/main_window/StorageSegmentBar.h"

#include "ui/components/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
constexpr double gap = 3;
constexpr double narrowest = 8;
} // namespace

StorageSegmentBar::StorageSegmentBar(std::vector<StorageSegment> segments, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments))
{
    setObjectName(QStringLiteral("storageBar"));
    setFixedHeight(18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StorageSegmentBar::setSegments(std::vector<StorageSegment> segments)
{
    segments_ = std::move(segments);
    // Only a repaint is needed: the height is fixed and the size hints do not depend on the
    // segments.
    update();
}

std::vector<double> StorageSegmentBar::segmentWidths(const std::vector<StorageSegment>& segments,
                                                     double barWidth)
{
    std::vector<double> widths;
    widths.reserve(segments.size());
    for (const auto& segment : segments) {
        // A fraction that is not a number gives the narrowest block.
        const double share = barWidth * segment.fraction;
        // With a bar 200 wide, fractions 0.5 and 0.01 give 100 and 8, since a share of 2 is below
        // the minimum.
        widths.push_back(share > narrowest ? share : narrowest);
    }
    return widths;
}

void StorageSegmentBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto widths = segmentWidths(segments_, width());
    double left = 0;
    for (size_t i = 0; i < segments_.size(); ++i) {
        QPainterPath block;
        block.addRoundedRect(QRectF(left, 0, widths[i], height()), 4, 4);
        painter.fillPath(block, Theme::color(segments_[i].color));
        // The gap comes on top of the widths: two halves of a 200 bar end at 203.
        left += widths[i] + gap;
    }
}
