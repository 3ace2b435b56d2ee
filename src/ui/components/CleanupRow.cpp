/*
 * Builds the card's widgets once and then rewrites them in place for whichever item it is given.
 * The constructor lays out labels without text and ends by calling setItem, so the first display
 * and later updates share one path. A click goes out through the stored callback; the row keeps no
 * copy of the item, so its texts and figures change only when setItem runs again.
 */
#include "ui/components/CleanupRow.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/RiskBadge.h"
#include "ui/components/RowCheckBox.h"
#include "ui/components/RowSkeleton.h"
#include "ui/components/SymbolLabel.h"
#include "ui/components/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CleanupRow::CleanupRow(const CleanupItem& current, std::function<bool(bool)> onSelect, QWidget* parent)
    : RowCard(parent), onSelect_(std::move(onSelect))
{
    setObjectName(QStringLiteral("cleanupRow"));

    // No line limit: a long title wraps instead of widening the card.
    skeleton_ = RowSkeleton::build(this, {.titleLines = ElidedLabel::noLineLimit});
    badge_ = new RiskBadge(current.risk, this);
    lock_ = new SymbolLabel(QStringLiteral("lock"), QString(), Theme::font(10, QFont::Medium),
                            Theme::blSecondaryText(), this);
    lock_->setObjectName(QStringLiteral("previewLabel"));
    // The label is one short word: it keeps its whole width and the title wraps instead.
    lock_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    skeleton_.finishTitleLine({badge_, lock_});
    description_ = new ElidedLabel(QString(), 1, this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setFont(Theme::font(12));
    Theme::setTextColor(description_, Theme::blSecondaryText());
    skeleton_.texts->addWidget(description_);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(3);
    size_ = Theme::label(QString(), Theme::font(14, QFont::Bold), {}, this);
    size_->setObjectName(QStringLiteral("size"));
    count_ = Theme::label(QString(), Theme::font(11), Theme::blSecondaryText(), this);
    count_->setObjectName(QStringLiteral("count"));
    // Each label keeps its own width and sits at the right edge, so size and count end flush
    // however long either text is.
    figures->addWidget(size_, 0, Qt::AlignRight);
    figures->addWidget(count_, 0, Qt::AlignRight);

    skeleton_.line->addLayout(figures);

    // An empty callback counts as a refusal: the && gives false without calling it.
    skeleton_.checkBox->onClick([this](bool checked) { return onSelect_ && onSelect_(checked); });
    // Has to come last, because setItem writes through the badge, lock and label pointers set
    // above.
    setItem(current);
}

void CleanupRow::setItem(const CleanupItem& item, const SelectionFigures::ItemFigures& figures)
{
    const bool selected = item.isSelected;

    // An item flagged as selected with no ticked target shows an empty box, while its figures and
    // look below still follow the flag.
    skeleton_.checkBox->setShown(selected && figures.tickedTargets > 0);
    skeleton_.checkBox->setEnabled(item.isCleanable);
    skeleton_.checkBox->setAccessibleName(item.title);
    skeleton_.tile->setSymbol(item.symbol, Theme::color(item.tint), 18);
    skeleton_.tile->setBackground(Theme::withAlpha(Theme::color(item.tint), 0.12));
    skeleton_.title->setText(item.title);
    badge_->setRisk(item.risk);
    lock_->setText(L::tr(QStringLiteral("预览")));
    // The lock and the checkbox read the same flag, so the lock shows exactly when the box is
    // disabled.
    lock_->setVisible(!item.isCleanable);
    description_->setText(item.description);

    // The figures follow the item's own flag, not the checkbox's shown state.
    size_->setText(formattedBytes(selected ? figures.selectedBytes(item) : item.bytes));
    count_->setText(selected ? L::tr(QStringLiteral("%d 个已选"), {figures.selectedFiles(item)})
                             : L::tr(QStringLiteral("%d 个文件"), {item.files}));
    setLook(selected ? 0.62 : 0.34,
            selected ? Theme::withAlpha(Theme::color(item.tint), 0.28) : Theme::blLine());
}
