#include "ui/main_window/MemoryPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/Icons.h"
#include "ui/components/MemoryAppRow.h"
#include "ui/components/MemoryMetricCard.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelParts.h"
#include "ui/main_window/PanelText.h"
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

namespace {
const QString placeholder = QStringLiteral("--");

bool knownTotal(const MemorySnapshot& snapshot)
{
    return snapshot.totalBytes >= 1;
}

int64_t usedBytes(const MemorySnapshot& snapshot)
{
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

QString bytesOrPlaceholder(const MemorySnapshot& snapshot, int64_t bytes)
{
    return knownTotal(snapshot) ? formattedBytes(bytes) : placeholder;
}

// The pressure word and the usage on a tinted capsule.
class PressureBadge final : public QWidget
{
public:
    PressureBadge(const MemorySnapshot& snapshot, QWidget* parent)
        : QWidget(parent), color_(Theme::color(MemoryPanel::pressureColor(snapshot)))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(9, 6, 9, 6);
        layout->setSpacing(5);
        const QFont font = Theme::font(12, QFont::DemiBold);
        layout->addWidget(PanelText::glyph(QStringLiteral("gauge.with.dots.needle.67percent"), color_,
                                           Icons::glyphSize(font), this));
        auto* label = PanelText::text(snapshot.pressureTitle() + QStringLiteral(" · ") + usageText(snapshot),
                                      font, color_, this);
        label->setObjectName(QStringLiteral("memoryBadgeText"));
        layout->addWidget(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(color_, 0.12));
    }

private:
    QColor color_;
};

// A capsule track with a mint-to-pressure fill for the used share.
class MemoryGauge final : public QWidget
{
public:
    MemoryGauge(const MemorySnapshot& snapshot, QWidget* parent) : QWidget(parent), snapshot_(snapshot)
    {
        setFixedHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {40, 12}; }
    QSize minimumSizeHint() const override { return {10, 12}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = height() / 2.0;
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(track, QColor::fromRgbF(0, 0, 0, 0.07f));

        const QRectF filled(0, 0, MemoryPanel::gaugeFillWidth(snapshot_, width()), height());
        QLinearGradient gradient(filled.topLeft(), filled.topRight());
        gradient.setColorAt(0, Theme::color(Tint::mint));
        gradient.setColorAt(1, Theme::color(MemoryPanel::pressureColor(snapshot_)));
        QPainterPath fill;
        fill.addRoundedRect(filled, radius, radius);
        painter.fillPath(fill, gradient);
    }

private:
    MemorySnapshot snapshot_;
};

// Four cards in one row when they fit at their natural width, else two rows of two.
class MetricGrid final : public QWidget
{
public:
    explicit MetricGrid(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this))
    {
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setSpacing(spacing);
    }

    void add(QWidget* card)
    {
        cards_.push_back(card);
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

    int widthFor(int columns) const
    {
        int widest = 0;
        for (const QWidget* card : cards_)
            widest = std::max(widest, card->sizeHint().width());
        return columns * widest + (columns - 1) * spacing;
    }

    void arrange(int columns)
    {
        if (columns == columns_)
            return;
        for (QWidget* card : cards_)
            grid_->removeWidget(card);
        for (int i = 0; i < int(cards_.size()); ++i)
            grid_->addWidget(cards_[size_t(i)], i / columns, i % columns);
        for (int c = 0; c < 4; ++c)
            grid_->setColumnStretch(c, c < columns ? 1 : 0);
        columns_ = columns;
        updateGeometry();
    }

    QGridLayout* grid_;
    std::vector<QWidget*> cards_;
    int columns_ = 0;
};

GlassPanel* card(QWidget* parent, int spacing, QVBoxLayout*& column)
{
    auto* panel = new GlassPanel(8, parent);
    column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(spacing);
    return panel;
}

QWidget* pressurePanel(const MemorySnapshot& snapshot, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(parent, 16, column);
    panel->setObjectName(QStringLiteral("memoryPressurePanel"));

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(PanelText::text(L::tr("内存状态"), Theme::font(17, QFont::DemiBold), QColor(), panel));
    auto* total = PanelText::text(L::tr("总内存 %@", {bytesOrPlaceholder(snapshot, snapshot.totalBytes)}),
                                  Theme::font(12), Theme::blSecondaryText(), panel);
    total->setObjectName(QStringLiteral("memoryTotal"));
    titles->addWidget(total);
    header->addLayout(titles);
    header->addStretch();
    header->addWidget(new PressureBadge(snapshot, panel), 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* gauge = new MemoryGauge(snapshot, panel);
    gauge->setObjectName(QStringLiteral("memoryGauge"));
    column->addWidget(gauge);

    const Tint pressure = MemoryPanel::pressureColor(snapshot);
    auto* grid = new MetricGrid(panel);
    grid->setObjectName(QStringLiteral("memoryMetricGrid"));
    grid->add(new MemoryMetricCard(L::tr("占用比例"), usageText(snapshot), QStringLiteral("percent"),
                                   pressure, grid));
    grid->add(new MemoryMetricCard(L::tr("已使用"), bytesOrPlaceholder(snapshot, usedBytes(snapshot)),
                                   QStringLiteral("chart.pie.fill"), pressure, grid));
    grid->add(new MemoryMetricCard(L::tr("可用"), bytesOrPlaceholder(snapshot, snapshot.freeBytes),
                                   QStringLiteral("checkmark.circle.fill"), Tint::green, grid));
    grid->add(new MemoryMetricCard(L::tr("预计可释放"),
                                   bytesOrPlaceholder(snapshot, snapshot.reclaimableBytes),
                                   QStringLiteral("arrow.triangle.2.circlepath"), Tint::mint, grid));
    column->addWidget(grid);
    return panel;
}

QWidget* appsPanel(PanelContext& context, QWidget* parent)
{
    const CleanerStore& store = context.store;
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(parent, 12, column);
    panel->setObjectName(QStringLiteral("highMemoryAppsPanel"));

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(
        PanelText::text(L::tr("高内存应用"), Theme::font(17, QFont::DemiBold), QColor(), panel));
    auto* hint = PanelText::text(L::tr("关闭暂时不用的应用，通常比反复释放缓存更有效"), Theme::font(12),
                                 Theme::blSecondaryText(), panel);
    hint->setWordWrap(true);
    titles->addWidget(hint);
    header->addLayout(titles, 1);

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
    refresh->setEnabled(!store.isScanning() && !store.isCleaning());
    QObject::connect(refresh, &SoftIconButton::clicked, [beginScan = context.beginScan] {
        if (beginScan)
            beginScan();
    });
    header->addWidget(refresh, 0, Qt::AlignVCenter);
    column->addLayout(header);

    if (store.memoryApps().empty()) {
        auto* empty = new EmptyStateView(store.isScanning(), panel);
        empty->setObjectName(QStringLiteral("memoryAppsEmptyState"));
        empty->setMinimumHeight(110);
        column->addWidget(empty);
        return panel;
    }
    // The callback may run after this panel was remade; it holds on to the store only.
    const auto onQuit = [store = QPointer<CleanerStore>(&context.store)](const MemoryApp& app) {
        if (store)
            store->quitApplication(app);
    };
    for (const MemoryApp& app : store.memoryApps()) {
        QWidget* row = PanelParts::memoryAppRow(app, onQuit, panel);
        row->setObjectName(QStringLiteral("memoryAppRow"));
        column->addWidget(row);
    }
    return panel;
}

} // namespace

MemoryPanel::MemoryPanel(PanelContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("memoryPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(pressurePanel(context.store.memorySnapshot(), this));
    column->addWidget(PanelParts::cleanupList(context, L::tr("可优化项目"), this));
    column->addWidget(appsPanel(context, this));
}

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

double MemoryPanel::gaugeFillWidth(const MemorySnapshot& snapshot, double trackWidth)
{
    const double share = knownTotal(snapshot) ? std::min(snapshot.usedShare(), 1.0) : 0.0;
    return std::max(trackWidth * share, 10.0);
}
