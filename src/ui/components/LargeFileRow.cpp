/*
 * Builds the card of one large file once and refills the same widgets whenever its item changes.
 * The constructor lays out the empty parts and ends with setItem(), which writes all the values
 * that depend on the item, so first display and later updates take one path. A click on the
 * checkbox only reports the wanted state through onSelect_; the mark itself follows the item at
 * the next setItem(). The reveal button works from a path that setItem() stores.
 */
#include "ui/components/LargeFileRow.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/RiskBadge.h"
#include "ui/components/RowCheckBox.h"
#include "ui/components/RowSkeleton.h"
#include "ui/components/SymbolLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

QString LargeFileRow::extensionText(const CleanupItem& item)
{
    if (item.targets.empty())
        return L::tr(QStringLiteral("文件"));
    // The text after the last dot of the file name.
    const QString name = QFile::decodeName(item.targets.front().url.filename().c_str());
    // "archive.tar.gz" gives "GZ". A name without a dot, or one ending in a dot, leaves the
    // extension empty and falls back to the translated word for "file".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
    return extension.isEmpty() ? L::tr(QStringLiteral("文件")) : extension;
}

int LargeFileRow::sizeColumnWidth()
{
    // 82 points, widened where the font needs it: the widest sizes the column can show ("999.99 GB",
    // "99.99 TB", "999.9 MB") must stay whole, and this font draws figures wider than the design's.
    const QFontMetrics metrics(Theme::font(15, QFont::Bold));
    int widest = 82;
    // The samples sit just below a rounding step: 999'994'000'000 bytes are 999.994 GB, which
    // still reads 999.99 at two decimals. They go through formattedBytes(), so the measured texts
    // are formatted just as the row's own size is. The 2 added leaves a little room beyond the
    // measured advance.
    for (int64_t bytes : {int64_t(999'994'000'000), int64_t(99'994'000'000'000), int64_t(999'940'000)})
        widest = std::max(widest, metrics.horizontalAdvance(formattedBytes(bytes)) + 2);
    return widest;
}

LargeFileRow::LargeFileRow(const CleanupItem& current, std::function<void(bool)> onSelect, QWidget* parent)
    : RowCard(parent), onSelect_(std::move(onSelect))
{
    setObjectName(QStringLiteral("largeFileRow"));
    const QColor indigo = Theme::color(Tint::indigo);

    // At a width too small even for a shortened name, the badge is cut at the column's edge rather than
    // widening the card.
    skeleton_ = RowSkeleton::build(
        this, {.titleElide = Qt::ElideMiddle, .textSpacing = 5, .titleSpacing = 8, .titleLineCut = true});
    skeleton_.tile->setBackground(Theme::withAlpha(indigo, 0.12));
    badge_ = new RiskBadge(current.risk, skeleton_.titleParent());
    // The badge follows the name; a long name gives way to it.
    skeleton_.finishTitleLine({badge_});
    location_ = new ElidedLabel(QString(), 1, this);
    location_->setElideMode(Qt::ElideMiddle);
    location_->setObjectName(QStringLiteral("location"));
    location_->setFont(Theme::font(11));
    Theme::setTextColor(location_, Theme::blSecondaryText());
    // Cut at the column's edge too, rather than widening the card.
    auto* factsBox = new QWidget(this);
    // An explicit minimum overrides the one the layout would derive from the two labels. It has to
    // be above 0, because Qt treats 0 as no minimum set.
    factsBox->setMinimumWidth(1);
    auto* facts = new QHBoxLayout(factsBox);
    facts->setContentsMargins(0, 0, 0, 0);
    facts->setSpacing(10);
    const QFont factFont = Theme::font(10, QFont::Medium);
    modified_ =
        new SymbolLabel(QStringLiteral("clock"), QString(), factFont, Theme::blSecondaryText(), factsBox);
    modified_->setObjectName(QStringLiteral("modifiedLabel"));
    extension_ =
        new SymbolLabel(QStringLiteral("tag"), QString(), factFont, Theme::blSecondaryText(), factsBox);
    extension_->setObjectName(QStringLiteral("extensionLabel"));
    facts->addWidget(modified_);
    facts->addWidget(extension_);
    // Takes up the spare width, so the two facts stay together at the left.
    facts->addStretch(1);
    skeleton_.texts->addWidget(location_);
    skeleton_.texts->addWidget(factsBox);

    auto* sizeColumn = new QWidget(this);
    // The width depends on the font and the samples, not on this item, so the size columns of
    // cards below each other line up.
    sizeColumn->setFixedWidth(sizeColumnWidth());
    auto* figures = new QVBoxLayout(sizeColumn);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(4);
    size_ = Theme::label(QString(), Theme::font(15, QFont::Bold), {}, sizeColumn);
    size_->setObjectName(QStringLiteral("size"));
    count_ = Theme::label(QString(), Theme::font(11), Theme::blSecondaryText(), sizeColumn);
    count_->setObjectName(QStringLiteral("count"));
    figures->addWidget(size_, 0, Qt::AlignRight);
    figures->addWidget(count_, 0, Qt::AlignRight);

    reveal_ = new PlainIconButton(QStringLiteral("magnifyingglass"),
                                  L::tr(QStringLiteral("在 Finder 中显示")), this);
    reveal_->setObjectName(QStringLiteral("revealButton"));
    reveal_->setFixedSize(26, 26);

    skeleton_.line->addWidget(sizeColumn, 0, Qt::AlignVCenter);
    skeleton_.line->addWidget(reveal_, 0, Qt::AlignVCenter);

    // onSelect_ may be empty, and calling an empty std::function throws, hence the test. The
    // checkbox's state is written in setItem(), not here.
    skeleton_.checkBox->onClick([this](bool checked) {
        if (onSelect_)
            onSelect_(checked);
        return false;
    });
    // The path is read at the time of the click, so after setItem() the same connection reveals
    // the new file. For an item without targets there is no path and the click does nothing.
    connect(reveal_, &QAbstractButton::clicked, this, [this] {
        if (revealed_)
            Workspace::reveal(*revealed_);
    });
    // Has to come last: setItem() writes to the badge, labels and tile created above.
    setItem(current);
}

void LargeFileRow::setItem(const CleanupItem& item)
{
    const bool selected = item.isSelected;
    // The path is copied because the item belongs to the caller and may be gone when the button is
    // clicked. The pointer below is used only within this call. Both test for an empty target list
    // first, since front() on an empty vector is undefined.
    revealed_ = item.targets.empty() ? std::nullopt : std::optional(item.targets.front().url.path());
    const CleanupTarget* file = item.targets.empty() ? nullptr : &item.targets.front();
    const QColor indigo = Theme::color(Tint::indigo);

    // Never disabled: a large file is always the user's to pick.
    skeleton_.checkBox->setShown(selected && item.hasSelectedTarget());
    skeleton_.checkBox->setAccessibleName(item.title);
    skeleton_.tile->setSymbol(file ? file->symbol : item.symbol, indigo, 18);
    skeleton_.title->setText(item.title);
    badge_->setRisk(item.risk);
    // Without a target, the item's own description stands in for the folder, as its symbol does on
    // the tile, and the modification text reads "unknown".
    location_->setText(file ? file->location : item.description);
    modified_->setText(file ? file->modified : L::tr(QStringLiteral("未知")));
    extension_->setText(extensionText(item));
    size_->setText(formattedBytes(item.bytes));
    count_->setText(L::tr(QStringLiteral("1 个文件")));
    // The card's look follows isSelected alone, whereas the check mark also asks for a selected
    // target.
    setLook(selected ? 0.62 : 0.34, selected ? Theme::withAlpha(indigo, 0.28) : Theme::blLine());
}
