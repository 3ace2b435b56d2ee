/*
 * Shows the memory page: a status card with badge, gauge and four figures, the module's item list,
 * and the applications using much memory. The constructor builds the widgets, then refresh() fills
 * them from the store's snapshot and application list, at once and again through the watcher on
 * three store signals. The badge, the gauge and two of the figures take their colour from
 * pressureColor(), so they agree. A snapshot without a known total gives placeholders, green and
 * the shortest gauge fill instead of figures worked out from zero.
 */
#include "ui/main_window/MemoryPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/Icons.h"
#include "ui/components/MemoryAppRow.h"
#include "ui/components/MemoryMetricCard.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
const QString placeholder = QStringLiteral("--");

// A total of zero or less counts as unknown. Callers check this before showing a figure or using
// the share.
bool knownTotal(const MemorySnapshot& snapshot)
{
    return snapshot.totalBytes >= 1;
}

// Used memory is total minus free, kept within 0 and the largest int64_t. A total of 16 with 4
// free gives 12; a total of 16 with 20 free gives 0.
int64_t usedBytes(const MemorySnapshot& snapshot)
{
    // Past this check the true difference is positive, so the subtraction can only overflow
    // upwards. That is why the overflow case returns the maximum.
    if (snapshot.freeBytes >= snapshot.totalBytes)
        return 0;
    int64_t used = 0;
    // A negative free figure must not wrap the difference around.
    if (__builtin_sub_overflow(snapshot.totalBytes, snapshot.freeBytes, &used))
        return std::numeric_limits<int64_t>::max();
    return used;
}

QString usageText(const MemorySnapshot& snapshot)
{
    return knownTotal(snapshot) ? QString::number(snapshot.usagePercent()) + QStringLiteral("%")
                                : placeholder;
}

// The test is on the snapshot's total, not on `bytes`: a figure of zero is still shown as a size
// when the total is known.
QString bytesOrPlaceholder(const MemorySnapshot& snapshot, int64_t bytes)
{
    return knownTotal(snapshot) ? formattedBytes(bytes) : placeholder;
}

} // namespace

// The pressure word and the usage on a tinted capsule.
class PressureBadge final : public QWidget
{
public:
    explicit PressureBadge(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(9, 6, 9, 6);
        layout->setSpacing(5);
        const QFont font = Theme::font(12, QFont::DemiBold);
        // Kept as a member because setSnapshot() draws the glyph again in the new colour at this
        // same size.
        glyphSize_ = Icons::glyphSize(font);
        glyph_ = new QLabel(this);
        glyph_->setFixedSize(glyphSize_, glyphSize_);
        glyph_->setAlignment(Qt::AlignCenter);
        layout->addWidget(glyph_);
        label_ = PanelText::text(QString(), font, QColor(), this);
        label_->setObjectName(QStringLiteral("memoryBadgeText"));
        layout->addWidget(label_);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // One colour is worked out here for the glyph, the text and the capsule behind them.
    void setSnapshot(const MemorySnapshot& snapshot)
    {
        color_ = Theme::color(MemoryPanel::pressureColor(snapshot));
        glyph_->setPixmap(
            Icons::pixmap(QStringLiteral("gauge.with.dots.needle.67percent"), color_, glyphSize_));
        Theme::setTextColor(label_, color_);
        label_->setText(snapshot.pressureTitle() + QStringLiteral(" · ") + usageText(snapshot));
        // The capsule is drawn in paintEvent() from color_, so the badge must ask for a repaint
        // itself.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(color_, 0.12));
    }

private:
    QColor color_;
    QLabel* glyph_;
    QLabel* label_;
    int glyphSize_;
};

// A capsule track with a mint-to-pressure fill for the used share.
class MemoryGauge final : public QWidget
{
public:
    explicit MemoryGauge(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setSnapshot(const MemorySnapshot& snapshot)
    {
        // A copy is kept because painting happens later, from the event loop.
        snapshot_ = snapshot;
        update();
    }
    QSize sizeHint() const override { return {40, 12}; }
    QSize minimumSizeHint() const override { return {10, 12}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half the height makes the ends round: 6 at the fixed height of 12.
        const double radius = height() / 2.0;
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(track, QColor::fromRgbF(0, 0, 0, 0.07f));

        const QRectF filled(0, 0, MemoryPanel::gaugeFillWidth(snapshot_, width()), height());
        // The gradient runs over the filled part, not the whole track, so the pressure colour is
        // reached at the fill's end whatever the share.
        QLinearGradient gradient(filled.topLeft(), filled.topRight());
        gradient.setColorAt(0, Theme::color(Tint::mint));
        gradient.setColorAt(1, Theme::color(MemoryPanel::pressureColor(snapshot_)));
        QPainterPath fill;
        fill.addRoundedRect(filled, radius, radius);
        painter.fillPath(fill, gradient);
    }

private:
    MemorySnapshot snapshot_{};
};

namespace {

// Four cards in one row when they fit at their natural width, else two rows of two.
class MetricGrid final : public QWidget
{
public:
    explicit MetricGrid(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this))
    {
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setSpacing(spacing);
    }

    // Adds a card and lays all of them out again in two columns. The next resize chooses four if
    // they fit.
    void add(QWidget* card)
    {
        cards_.push_back(card);
        // Zero matches no real arrangement, so arrange() cannot return early. Without this the
        // second and later cards would never be placed, because the column count would already be
        // 2.
        columns_ = 0;
        arrange(2);
    }

    int columns() const { return columns_; }

    // The narrower arrangement is always on offer, so it is all the grid asks of its parent.
    QSize sizeHint() const override { return {widthFor(2), grid_->sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {widthFor(2), grid_->minimumSize().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange(width() >= widthFor(4) ? 4 : 2);
    }

private:
    static constexpr int spacing = 12;

    // Width needed for that many columns, each as wide as the widest card, plus the gaps between
    // them. With a widest card of 150, two columns need 2 * 150 + 12 = 312 and four need 4 * 150 +
    // 3 * 12 = 636.
    int widthFor(int columns) const
    {
        int widest = 0;
        for (const QWidget* card : cards_)
            widest = std::max(widest, card->sizeHint().width());
        return columns * widest + (columns - 1) * spacing;
    }

    void arrange(int columns)
    {
        // Most steps of a window resize do not cross the threshold and end here without touching
        // the layout.
        if (columns == columns_)
            return;
        // removeWidget() takes a card out of the layout but leaves it a child of the grid, so it
        // can be placed again.
        for (QWidget* card : cards_)
            grid_->removeWidget(card);
        // Cards fill row by row: card 3 lands in row 1, column 1 with two columns, and in row 0,
        // column 3 with four.
        for (int i = 0; i < int(cards_.size()); ++i)
            grid_->addWidget(cards_[size_t(i)], i / columns, i % columns);
        // All four columns are set each time. A stretch left on columns 2 and 3 from the wide
        // arrangement would go on taking width after the change to two.
        for (int c = 0; c < 4; ++c)
            grid_->setColumnStretch(c, c < columns ? 1 : 0);
        columns_ = columns;
        // Both size hints take their height from the grid, which differs between one row and two,
        // so the parent has to ask again.
        updateGeometry();
    }

    QGridLayout* grid_;
    std::vector<QWidget*> cards_;
    // 0 until the first card is arranged.
    int columns_ = 0;
};

// Returns the card and passes its column out through `column`, for the caller to fill.
GlassPanel* card(QWidget* parent, int spacing, QVBoxLayout*& column)
{
    auto* panel = new GlassPanel(8, parent);
    column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(spacing);
    return panel;
}

} // namespace

// The context is held by reference and must outlive the panel.
MemoryPanel::MemoryPanel(PanelContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("memoryPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(pressurePanel());
    column->addWidget(new CleanupListPanel(context, L::tr("可优化项目"), this));
    column->addWidget(appsPanel());

    CleanerStore* store = &context.store;
    (new ShownRefresh(this, [this] { refresh(); }))
        ->watch(store, &CleanerStore::resultsChanged)
        ->watch(store, &CleanerStore::isScanningChanged)
        ->watch(store, &CleanerStore::isCleaningChanged);
    // Needs the widgets made by pressurePanel() and appsPanel(), so it runs after both.
    refresh();
}

// Builds the status card and stores the widgets that showSnapshot() writes to; no real figures are
// set here.
QWidget* MemoryPanel::pressurePanel()
{
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(this, 16, column);
    panel->setObjectName(QStringLiteral("memoryPressurePanel"));

    auto* header = new QHBoxLayout;
    const PanelText::TitleBlock titles =
        PanelText::titleBlock(L::tr("内存状态"), QString(), PanelText::Wrapping::none, panel);
    // The title block's second line starts empty and is kept to carry the total.
    total_ = titles.line;
    total_->setObjectName(QStringLiteral("memoryTotal"));
    header->addLayout(titles.layout);
    header->addStretch();
    badge_ = new PressureBadge(panel);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    gauge_ = new MemoryGauge(panel);
    gauge_->setObjectName(QStringLiteral("memoryGauge"));
    column->addWidget(gauge_);

    auto* grid = new MetricGrid(panel);
    grid->setObjectName(QStringLiteral("memoryMetricGrid"));
    // The order is tied to showSnapshot(), which sets the values by index: usage, used, free,
    // reclaimable. Moving an entry here means moving it there too.
    const std::array<std::pair<QString, QString>, 4> figures{{
        {L::tr("占用比例"), QStringLiteral("percent")},
        {L::tr("已使用"), QStringLiteral("chart.pie.fill")},
        {L::tr("可用"), QStringLiteral("checkmark.circle.fill")},
        {L::tr("预计可释放"), QStringLiteral("arrow.triangle.2.circlepath")},
    }};
    for (size_t i = 0; i < figures.size(); ++i) {
        // The placeholder and the green last only until the first refresh().
        cards_[i] = new MemoryMetricCard(figures[i].first, placeholder, figures[i].second, Tint::green, grid);
        grid->add(cards_[i]);
    }
    column->addWidget(grid);
    return panel;
}

QWidget* MemoryPanel::appsPanel()
{
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(this, 12, column);
    panel->setObjectName(QStringLiteral("highMemoryAppsPanel"));

    auto* header = new QHBoxLayout;
    header->addLayout(PanelText::titleBlock(L::tr("高内存应用"),
                                            L::tr("关闭暂时不用的应用，通常比反复释放缓存更有效"),
                                            PanelText::Wrapping::wraps, panel)
                          .layout,
                      1);

    auto* activityMonitor = new QPushButton(L::tr("活动监视器"), panel);
    const int glyph = Icons::glyphSize(activityMonitor->font());
    activityMonitor->setIcon(
        Icons::icon(QStringLiteral("chart.line.uptrend.xyaxis"), Theme::blText(), glyph));
    activityMonitor->setIconSize({glyph, glyph});
    activityMonitor->setObjectName(QStringLiteral("activityMonitorButton"));
    QObject::connect(activityMonitor, &QPushButton::clicked, [] { Workspace::openActivityMonitor(); });
    header->addWidget(activityMonitor, 0, Qt::AlignVCenter);

    auto* refresh = new SoftIconButton(QStringLiteral("arrow.clockwise"), L::tr("刷新内存状态"), panel);
    refresh->setObjectName(QStringLiteral("memoryRefreshButton"));
    refresh_ = refresh;
    // The callback is copied at construction, and a click does nothing when it is unset.
    QObject::connect(refresh, &SoftIconButton::clicked, [beginScan = context_.beginScan] {
        if (beginScan)
            beginScan();
    });
    header->addWidget(refresh, 0, Qt::AlignVCenter);
    column->addLayout(header);
    rows_ = std::make_unique<KeyedRows<MemoryAppRow, QString>>(column, [](bool isScanning, QWidget* parent) {
        auto* empty = new EmptyStateView(isScanning, parent);
        empty->setObjectName(QStringLiteral("memoryAppsEmptyState"));
        empty->setMinimumHeight(110);
        return empty;
    });
    return panel;
}

void MemoryPanel::refresh()
{
    const CleanerStore& store = context_.store;
    // The button starts a scan, so it is off while a scan or a cleaning runs.
    refresh_->setEnabled(!store.isScanning() && !store.isCleaning());
    showSnapshot(store.memorySnapshot());
    showApps();
}

// With an unknown total every text becomes the placeholder, and the pressure colour falls back to
// green.
void MemoryPanel::showSnapshot(const MemorySnapshot& snapshot)
{
    total_->setText(L::tr("总内存 %@", {bytesOrPlaceholder(snapshot, snapshot.totalBytes)}));
    badge_->setSnapshot(snapshot);
    gauge_->setSnapshot(snapshot);
    const Tint pressure = pressureColor(snapshot);
    cards_[0]->setValue(usageText(snapshot), pressure);
    cards_[1]->setValue(bytesOrPlaceholder(snapshot, usedBytes(snapshot)), pressure);
    cards_[2]->setValue(bytesOrPlaceholder(snapshot, snapshot.freeBytes), Tint::green);
    cards_[3]->setValue(bytesOrPlaceholder(snapshot, snapshot.reclaimableBytes), Tint::mint);
}

void MemoryPanel::showApps()
{
    // Rows are kept by the application's identifier, so a rescan leaves the focused button where it is;
    // the answer to a row's confirmation holds on to the store only.
    const auto onQuit = [store = QPointer<CleanerStore>(&context_.store)](const MemoryApp& app) {
        // The QPointer is null once the store is gone, so a late answer is ignored.
        if (store)
            store->quitApplication(app);
    };
    const CleanerStore& store = context_.store;
    // Known applications keep their row and only get new data through setApp(); the quit callback
    // is given once, when the row is made.
    rows_->show(
        store.memoryApps(), store.isScanning(), [](const MemoryApp& app) { return app.id; },
        [&onQuit](const MemoryApp& app, QWidget* parent) { return new MemoryAppRow(app, onQuit, parent); },
        [](MemoryAppRow* row, const MemoryApp& app) { row->setApp(app); });
}

// Each limit belongs to the band above it: a share of 0.69 is green, 0.70 orange, 0.85 orange and
// 0.86 red. An unknown total is green, decided before the share is asked for.
Tint MemoryPanel::pressureColor(const MemorySnapshot& snapshot)
{
    if (!knownTotal(snapshot))
        return Tint::green;
    const double share = snapshot.usedShare();
    if (share >= 1)
        return Tint::red;
    if (share < 0.70)
        return Tint::green;
    if (share < 0.86)
        return Tint::orange;
    return Tint::red;
}

// The share is capped at 1 and the result is never below 10, so a stub of the fill stays visible.
// On a track of 200, a share of 0.5 gives 100, 0.02 gives 10 instead of 4, and 1.2 gives 200. An
// unknown total also gives 10.
double MemoryPanel::gaugeFillWidth(const MemorySnapshot& snapshot, double trackWidth)
{
    const double share = knownTotal(snapshot) ? std::min(snapshot.usedShare(), 1.0) : 0.0;
    return std::max(trackWidth * share, 10.0);
}
