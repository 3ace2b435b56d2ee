#include "ui/components/AppUninstallerRow.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/AppInfoPill.h"
#include "ui/components/AppLeftoversDelegate.h"
#include "ui/components/AppLeftoversModel.h"
#include "ui/components/CheckRowsView.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/RiskBadge.h"
#include "ui/components/RowCheckBox.h"
#include "ui/components/RowSkeleton.h"
#include "ui/components/SymbolLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 46;
constexpr int margin = 14;

// The running tag: a small label on a faint fill of its colour, radius 6.
class TintedTag : public QWidget
{
public:
    TintedTag(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Theme::paintRounded(painter, rect(), 6, Theme::withAlpha(colour_, 0.12));
    }

private:
    QColor colour_;
};

// An item without application details counts as not running.
bool isRunning(const CleanupItem& item)
{
    return item.appInfo && item.appInfo->isRunning;
}

} // namespace

int64_t AppUninstallerRow::leftoverCount(const CleanupItem& item)
{
    // Without details the first target is taken as the bundle and left out: five targets give 4,
    // one gives 0, and an empty list is raised to 1 first, so it gives 0 rather than -1.
    if (item.appInfo)
        return item.appInfo->residualCount;
    return std::max<int64_t>(int64_t(item.targets.size()), 1) - 1;
}

AppUninstallerRow::AppUninstallerRow(CleanerStore& store, const CleanupItem& current, QWidget* parent)
    : RowCard(parent), store_(store), itemId_(current.id)
{
    setObjectName(QStringLiteral("appUninstallerRow"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(12);
    buildMainLine(column, current.risk);
    buildFacts(column);
    buildLeftoverList(column, current);

    skeleton_.checkBox->onClick([this](bool checked) {
        // A write the store refused leaves the box as the item is.
        store_.setItemSelected(itemId_, checked);
        return false;
    });
    connect(reveal_, &QAbstractButton::clicked, this, [this] {
        if (appURL_)
            Workspace::reveal(*appURL_);
    });
    connect(expand_, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
    showItem(current);
}

// Checkbox, icon, name with risk badge and running tag, identifier and path, size and leftover count,
// reveal and expand.
void AppUninstallerRow::buildMainLine(QVBoxLayout* column, CleanupRisk risk)
{
    const QColor orange = Theme::color(Tint::orange);
    // No line limit: a long name wraps instead of widening the card.
    skeleton_ = RowSkeleton::build(this,
                                   {.spacing = 14,
                                    .tileSide = iconSide,
                                    .tileName = "appIcon",
                                    .titlePoints = 15,
                                    .titleLines = ElidedLabel::noLineLimit,
                                    .textSpacing = 6,
                                    .titleSpacing = 8},
                                   column);
    badge_ = new RiskBadge(risk, this);
    runningTag_ = new TintedTag(orange, this);
    runningTag_->setObjectName(QStringLiteral("runningTag"));
    auto* tagLayout = new QHBoxLayout(runningTag_);
    tagLayout->setContentsMargins(6, 3, 6, 3);
    runningLabel_ = new SymbolLabel(QStringLiteral("play.circle"), QString(),
                                    Theme::font(10, QFont::DemiBold), orange, runningTag_);
    tagLayout->addWidget(runningLabel_);
    runningTag_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    skeleton_.finishTitleLine({badge_, runningTag_});

    bundleLine_ = new ElidedLabel(QString(), 1, this);
    bundleLine_->setObjectName(QStringLiteral("bundleLine"));
    pathLine_ = new ElidedLabel(QString(), 1, this);
    pathLine_->setObjectName(QStringLiteral("pathLine"));
    for (ElidedLabel* line : {bundleLine_, pathLine_}) {
        line->setFont(Theme::font(11));
        Theme::setTextColor(line, Theme::blSecondaryText());
        skeleton_.texts->addWidget(line);
    }

    auto* figures = new QVBoxLayout;
    figures->setSpacing(4);
    size_ = Theme::label(QString(), Theme::font(15, QFont::Bold), {}, this);
    size_->setObjectName(QStringLiteral("size"));
    leftoverCount_ = Theme::label(QString(), Theme::font(11, QFont::Medium), Theme::blSecondaryText(), this);
    leftoverCount_->setObjectName(QStringLiteral("leftoverCount"));
    figures->addWidget(size_, 0, Qt::AlignRight);
    figures->addWidget(leftoverCount_, 0, Qt::AlignRight);
    skeleton_.line->addLayout(figures);

    reveal_ = new PlainIconButton(QStringLiteral("magnifyingglass"),
                                  L::tr(QStringLiteral("在 Finder 中显示")), this);
    reveal_->setObjectName(QStringLiteral("revealButton"));
    expand_ =
        new PlainIconButton(QStringLiteral("chevron.down"), L::tr(QStringLiteral("查看残留文件")), this);
    expand_->setObjectName(QStringLiteral("expandButton"));
    skeleton_.line->addWidget(reveal_, 0, Qt::AlignVCenter);
    skeleton_.line->addWidget(expand_, 0, Qt::AlignVCenter);
}

// The three fact pills: the bundle's size, the leftovers' size, and whether it can be uninstalled now.
void AppUninstallerRow::buildFacts(QVBoxLayout* column)
{
    auto* pills = new QHBoxLayout;
    pills->setSpacing(10);
    appPill_ =
        new AppInfoPill(L::tr(QStringLiteral("应用本体")), QString(), Theme::color(Tint::orange), this);
    appPill_->setObjectName(QStringLiteral("appBundlePill"));
    leftoversPill_ =
        new AppInfoPill(L::tr(QStringLiteral("关联残留")), QString(), Theme::color(Tint::indigo), this);
    leftoversPill_->setObjectName(QStringLiteral("leftoversPill"));
    statusPill_ = new AppInfoPill(L::tr(QStringLiteral("状态")), QString(), Theme::color(Tint::green), this);
    statusPill_->setObjectName(QStringLiteral("statusPill"));
    pills->addWidget(appPill_);
    pills->addWidget(leftoversPill_);
    pills->addWidget(statusPill_);
    pills->addStretch(1);
    column->addLayout(pills);
}

// Below a divider, every target as a painted row of a model over the store's item; shown when expanded.
void AppUninstallerRow::buildLeftoverList(QVBoxLayout* column, const CleanupItem& current)
{
    divider_ = new QFrame(this);
    divider_->setObjectName(QStringLiteral("divider"));
    divider_->setFrameShape(QFrame::HLine);
    divider_->setFrameShadow(QFrame::Plain);
    Theme::setTextColor(divider_, Theme::withAlpha(Qt::black, 0.1));
    leftovers_ = new AppLeftoversModel(store_, this);
    leftovers_->setItem(current);
    leftoverDelegate_ = new AppLeftoversDelegate(this);
    leftoverList_ = new CheckRowsView(this);
    leftoverList_->setObjectName(QStringLiteral("leftoverList"));
    leftoverList_->setFrameShape(QFrame::NoFrame);
    leftoverList_->setHeaderHidden(true);
    leftoverList_->setRootIsDecorated(false);
    leftoverList_->setIndentation(0);
    leftoverList_->setItemsExpandable(false);
    leftoverList_->setUniformRowHeights(true);
    leftoverList_->setSelectionMode(QAbstractItemView::NoSelection);
    leftoverList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    leftoverList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftoverList_->header()->setStretchLastSection(true);
    // The card's fill shows through: the target lines have no background of their own.
    leftoverList_->setAutoFillBackground(false);
    leftoverList_->viewport()->setAutoFillBackground(false);
    leftoverList_->setModel(leftovers_);
    leftoverList_->setItemDelegate(leftoverDelegate_);
    connect(leftovers_, &QAbstractItemModel::modelReset, this, &AppUninstallerRow::showExpansion);
    column->addWidget(divider_);
    column->addWidget(leftoverList_);
}

void AppUninstallerRow::setItem(const CleanupItem& item)
{
    // The identifier comes first, so that later ticks address the new record. The model is updated
    // before showItem, because the list's height is computed from the model's rows.
    itemId_ = item.id;
    leftovers_->setItem(item);
    showItem(item);
}

void AppUninstallerRow::setExpanded(bool expanded)
{
    expanded_ = expanded;
    showExpansion();
}

// Brings the arrow, divider, list height and bottom margin in line with expanded_ and the current
// row count. It can be called repeatedly, and runs after a toggle, a model reset and each refill.
void AppUninstallerRow::showExpansion()
{
    const bool expanded = expanded_;
    expand_->setSymbol(expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
    divider_->setVisible(expanded);
    const int rows = leftovers_->rowCount();
    // An expanded card without rows still shows its divider, but no list.
    const bool listed = expanded && rows > 0;
    if (rows > 0) {
        // Every row up to the cap; beyond it the list scrolls. Each row holds the gap below it, so the
        // list is exactly as tall as its rows and the last row's gap stands in for part of the margin.
        const int shown = std::min(rows, shownLeftovers);
        // With 3 rows the height is three row heights; with 25 it stops at ten and the other 15
        // are reached by scrolling.
        leftoverList_->setFixedHeight(shown * leftoverDelegate_->rowHeight());
    }
    // With the list shown the bottom margin is 14 - 6 = 8; the last row's gap of 6 brings the
    // visible space back to 14.
    layout()->setContentsMargins(margin, margin, margin,
                                 listed ? margin - AppLeftoversDelegate::gap : margin);
    leftoverList_->setVisible(listed);
}

void AppUninstallerRow::showItem(const CleanupItem& item)
{
    const bool selected = item.isSelected;
    const bool running = isRunning(item);
    const QColor orange = Theme::color(Tint::orange);

    skeleton_.checkBox->setShown(selected && item.hasSelectedTarget());
    skeleton_.checkBox->setEnabled(item.isCleanable);
    skeleton_.checkBox->setAccessibleName(item.title);
    showIcon(item);
    skeleton_.title->setText(item.title);
    badge_->setRisk(item.risk);
    runningLabel_->setText(L::tr(QStringLiteral("运行中")));
    runningTag_->setVisible(running);
    const bool hasIdentifier = item.appInfo && item.appInfo->bundleIdentifier;
    bundleLine_->setText(hasIdentifier ? *item.appInfo->bundleIdentifier
                                       : L::tr(QStringLiteral("未读取到 Bundle ID")));
    pathLine_->setText(item.appInfo ? item.appInfo->appPath : item.description);
    size_->setText(formattedBytes(item.bytes));
    leftoverCount_->setText(L::tr(QStringLiteral("%d 个残留"), {leftoverCount(item)}));

    const QString none = QStringLiteral("--");
    appPill_->setValue(item.appInfo ? formattedBytes(item.appInfo->appBytes) : none, orange);
    leftoversPill_->setValue(item.appInfo ? formattedBytes(item.appInfo->residualBytes) : none,
                             Theme::color(Tint::indigo));
    statusPill_->setValue(running ? L::tr(QStringLiteral("请先退出")) : L::tr(QStringLiteral("可卸载")),
                          running ? orange : Theme::color(Tint::green));

    showExpansion();
    setLook(selected ? 0.66 : 0.38, selected ? Theme::withAlpha(orange, 0.3) : Theme::blLine());
}

void AppUninstallerRow::showIcon(const CleanupItem& item)
{
    const std::optional<std::filesystem::path> bundle =
        item.targets.empty() ? std::nullopt : std::optional(item.targets.front().url.path());
    if (iconShown_ && bundle == appURL_)
        return;
    iconShown_ = true;
    appURL_ = bundle;
    const QPixmap picture =
        bundle ? Workspace::applicationIcon(*bundle, iconSide, devicePixelRatioF()) : QPixmap();
    if (!picture.isNull()) {
        skeleton_.tile->setPicture(picture);
        skeleton_.tile->setBackground(Qt::transparent);
    } else {
        // No bundle, or the desktop knows no icon for it.
        skeleton_.tile->setSymbol(QStringLiteral("app.dashed"), Theme::color(Tint::orange), 26);
        skeleton_.tile->setBackground(Qt::transparent);
    }
}
