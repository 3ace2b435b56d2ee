#include "ui/components/CleanupDetailCategoryHeader.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/RiskBadge.h"
#include "ui/components/SelectionBinding.h"
#include "ui/components/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
int64_t selectedTargetCount(const CleanupItem& item)
{
    if (!item.isSelected || !item.isCleanable)
        return 0;
    return std::count_if(item.targets.begin(), item.targets.end(),
                         [](const CleanupTarget& target) { return target.isSelected; });
}
} // namespace

CleanupDetailCategoryHeader::CleanupDetailCategoryHeader(Binding<CleanupItem> item, QWidget* parent)
    : QWidget(parent), item_(std::move(item))
{
    setObjectName(QStringLiteral("categoryHeader"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    checkBox_ = new QCheckBox(this);
    checkBox_->setObjectName(QStringLiteral("itemCheckBox"));
    checkBox_->setCursor(Qt::ArrowCursor);
    row->addWidget(checkBox_, 0, Qt::AlignVCenter);

    // An item keeps its symbol and colour; a header is rebuilt for a different item.
    const CleanupItem shown = item_.get();
    tile_ = new IconTile(shown.symbol, 16, Theme::color(shown.tint),
                         Theme::withAlpha(Theme::color(shown.tint), 0.12), 30, 8, this);
    tile_->setObjectName(QStringLiteral("iconTile"));
    row->addWidget(tile_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    titleLine_ = new QHBoxLayout;
    titleLine_->setSpacing(6);
    title_ = Theme::label(QString(), Theme::font(13, QFont::DemiBold), {}, this);
    title_->setObjectName(QStringLiteral("title"));
    titleLine_->addWidget(title_);
    titleLine_->addStretch(1);
    texts->addLayout(titleLine_);
    description_ = new ElidedLabel(QString(), 1, this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setFont(Theme::font(11));
    Theme::setTextColor(description_, Theme::blSecondaryText());
    texts->addWidget(description_);
    row->addLayout(texts, 1);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    size_ = Theme::label(QString(), Theme::font(12, QFont::Bold), {}, this);
    size_->setObjectName(QStringLiteral("size"));
    paths_ = Theme::label(QString(), Theme::font(10), Theme::blSecondaryText(), this);
    paths_->setObjectName(QStringLiteral("paths"));
    figures->addWidget(size_, 0, Qt::AlignRight);
    figures->addWidget(paths_, 0, Qt::AlignRight);
    row->addLayout(figures);

    connect(checkBox_, &QCheckBox::clicked, this, [this](bool checked) {
        // The write may lead the owner to rebuild and delete this header.
        QPointer<CleanupDetailCategoryHeader> self(this);
        selectionBinding(item_).set(checked);
        if (self)
            refresh();
    });
    refresh();
}

QString CleanupDetailCategoryHeader::sizeText(const CleanupItem& item)
{
    const int64_t selected = item.selectedBytes();
    return formattedBytes(selected >= 1 ? selected : item.bytes);
}

QString CleanupDetailCategoryHeader::pathsText(const CleanupItem& item)
{
    return L::tr(QStringLiteral("%d/%d 个路径"), {selectedTargetCount(item), int64_t(item.targets.size())});
}

void CleanupDetailCategoryHeader::refresh()
{
    const CleanupItem item = item_.get();
    checkBox_->setChecked(selectionBinding(item_).get());
    checkBox_->setEnabled(item.isCleanable);
    checkBox_->setAccessibleName(item.title);
    title_->setText(item.title);
    if (!badge_ || shownRisk_ != item.risk) {
        delete badge_;
        badge_ = new RiskBadge(item.risk, this);
        badge_->setObjectName(QStringLiteral("riskBadge"));
        shownRisk_ = item.risk;
        titleLine_->insertWidget(1, badge_);
    }
    description_->setText(item.description);
    size_->setText(sizeText(item));
    paths_->setText(pathsText(item));
}

void CleanupDetailCategoryHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit toggleRequested();
    QWidget::mouseReleaseEvent(event);
}
