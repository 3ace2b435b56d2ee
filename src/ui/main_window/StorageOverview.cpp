/*
 * Shows the store's disk summary, hands the segments to the bar and lists them in a legend grid.
 * refresh() keeps the legend cells while labels and colours stay the same and rebuilds them
 * otherwise; resizeEvent() rearranges the existing cells when another number of columns fits. Both
 * end in arrangeLegend(), the one place that fills the grid. shownSegments_ and legendCells_ run
 * in parallel, so an index in one must mean the same segment in the other.
 */
#include "ui/main_window/StorageOverview.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/ElidedLabel.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/StorageSegmentBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int legendMinimumWidth = 120;
constexpr int legendSpacing = 12;

QLabel* dot(Tint colour, QWidget* parent)
{
    // The pixmap has 16 × 16 pixels but counts as 8 × 8 points, so the dot stays sharp on
    // high-density screens and the painter still works in points.
    constexpr qreal ratio = 2.0;
    QPixmap pixmap(QSize(8, 8) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so the corners around the dot must be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(colour));
    painter.drawEllipse(QRectF(0, 0, 8, 8));
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(8, 8);
    return label;
}

QWidget* legendCell(const StorageSegment& segment, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("legendCell"));
    // Ignoring the cell's own width keeps a long label from widening its column.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(dot(segment.color, cell), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The cells share the width evenly; a label longer than its cell goes on below.
    QLabel* label = PanelText::text(segment.label, Theme::font(12), Theme::blSecondaryText(), cell);
    label->setWordWrap(true);
    texts->addWidget(label);
    auto* value = PanelText::text(segment.value, Theme::font(14, QFont::DemiBold), QColor(), cell);
    // refresh() finds the label by this name to change the value in place; rename both together.
    value->setObjectName(QStringLiteral("legendValue"));
    texts->addWidget(value);
    row->addLayout(texts);
    row->addStretch();
    return cell;
}
} // namespace

StorageOverview::StorageOverview(PanelContext& context, QWidget* parent)
    : GlassPanel(8, parent), store_(context.store)
{
    setObjectName(QStringLiteral("storageOverview"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    // The volume's name is shown as it stands in both languages.
    header->addWidget(PanelText::symbolText(QStringLiteral("internaldrive.fill"), QColor(),
                                            QStringLiteral("Macintosh HD"), Theme::font(16, QFont::DemiBold),
                                            QColor(), this));
    header->addStretch();
    // Its whole width while there is room; then it wraps rather than widening the card.
    summary_ = PanelText::lines(store_.diskSummary(), ElidedLabel::noLineLimit,
                                Theme::font(13, QFont::Medium), Theme::blSecondaryText(), this);
    summary_->setObjectName(QStringLiteral("diskSummary"));
    header->addWidget(summary_);
    column->addLayout(header);

    // Starts without segments; the refresh() below supplies them.
    bar_ = new StorageSegmentBar({}, this);
    column->addWidget(bar_);

    legend_ = new QWidget(this);
    legend_->setObjectName(QStringLiteral("storageLegend"));
    legendGrid_ = new QGridLayout(legend_);
    legendGrid_->setContentsMargins(0, 0, 0, 0);
    legendGrid_->setHorizontalSpacing(legendSpacing);
    legendGrid_->setVerticalSpacing(12);
    column->addWidget(legend_);
    refresh();

    (new ShownRefresh(this, [this] { refresh(); }))->watch(&context.store, &CleanerStore::resultsChanged);
}

void StorageOverview::refresh()
{
    summary_->setText(store_.diskSummary());
    std::vector<StorageSegment> segments = activeSegments(store_);
    bar_->setSegments(segments);
    // The legend's cells hold nothing to focus or press: the same labels and colours keep their cells and
    // show the new values, others give new cells.
    const auto sameKind = [](const StorageSegment& a, const StorageSegment& b) {
        return a.label == b.label && a.color == b.color;
    };
    // The four-iterator form also compares lengths, so an added or removed segment rebuilds the
    // legend. On the first call shownSegments_ is empty and the segments are not, which builds the
    // first cells.
    if (std::equal(segments.begin(), segments.end(), shownSegments_.begin(), shownSegments_.end(),
                   sameKind)) {
        for (size_t i = 0; i < segments.size(); ++i)
            legendCells_[i]->findChild<QLabel*>(QStringLiteral("legendValue"))->setText(segments[i].value);
    } else {
        // Deleting a cell also takes it out of the grid. The pointers dangle until the clear()
        // that follows.
        for (QWidget* cell : legendCells_)
            delete cell;
        legendCells_.clear();
        for (const auto& segment : segments) {
            legendCells_.push_back(legendCell(segment, legend_));
            // A child added to a parent that is already visible stays hidden until it is shown.
            legendCells_.back()->show();
        }
        // One row until the first layout tells the real width.
        arrangeLegend(legendColumns_ > 0 ? legendColumns_ : int(std::max<size_t>(legendCells_.size(), 1)));
    }
    // Stored last, because the comparison above needs the previous list, and moved, so segments
    // must not be used after this.
    shownSegments_ = std::move(segments);
}

std::vector<StorageSegment> StorageOverview::activeSegments(const CleanerStore& store)
{
    // The result is never empty. The placeholders get new identifiers on each call, which does not
    // rebuild the legend because refresh() compares only label and colour. Their fractions 0.72,
    // 0.06 and 0.22 add up to 1.
    if (!store.storageSegments().empty())
        return store.storageSegments();
    const QString none = QStringLiteral("--");
    return {StorageSegment{newIdentifier(), L::tr(QStringLiteral("已使用")), none, 0.72, Tint::cyan},
            StorageSegment{newIdentifier(), L::tr(QStringLiteral("可清理")), none, 0.06, Tint::green},
            StorageSegment{newIdentifier(), L::tr(QStringLiteral("可用")), none, 0.22, Tint::gray}};
}

int StorageOverview::legendColumns(int width)
{
    // n columns need n × 120 + (n - 1) × 12 points, so adding one gap to the width allows a plain
    // division by 132: 384 gives 396 / 132 = 3, while 383 gives 2. The minimum of 1 also keeps
    // arrangeLegend() from dividing by zero.
    return std::max(1, (width + legendSpacing) / (legendMinimumWidth + legendSpacing));
}

void StorageOverview::resizeEvent(QResizeEvent* event)
{
    GlassPanel::resizeEvent(event);
    // 36 is the column layout's left and right margin of 18 each; change them together.
    const int available = contentsRect().width() - 36;
    const int columns = legendColumns(available);
    // Most resize steps keep the column count, and the grid is then left alone.
    if (columns != legendColumns_)
        arrangeLegend(columns);
}

void StorageOverview::arrangeLegend(int columns)
{
    // columns must be at least 1, as it divides the cell index: with 3 columns, cell 4 lands in
    // row 1, column 1.
    legendColumns_ = columns;
    while (QLayoutItem* item = legendGrid_->takeAt(0))
        delete item; // the cells stay, only their layout items go
    // A grid keeps its columns and their stretch after its items are gone, so going from 4 columns
    // to 2 would otherwise leave two empty ones taking width.
    for (int c = 0; c < legendGrid_->columnCount(); ++c)
        legendGrid_->setColumnStretch(c, 0);
    // Equal columns whatever the texts: the cells' own widths are ignored and every column stretches
    // alike, an empty one held open by a spacer.
    for (size_t i = 0; i < legendCells_.size(); ++i)
        legendGrid_->addWidget(legendCells_[i], int(i) / columns, int(i) % columns);
    // Runs only when there are fewer cells than columns: 3 cells in 5 columns put spacers in
    // columns 3 and 4 of the first row. The grid owns them, and the loop above deletes them next
    // time.
    for (int c = int(legendCells_.size()); c < columns; ++c)
        legendGrid_->addItem(new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Minimum), 0, c);
    for (int c = 0; c < columns; ++c)
        legendGrid_->setColumnStretch(c, 1);
}
