/*
 * Builds a live line of widgets for one cleanup target and keeps it in step with a binding. The
 * row holds no copy of the target: refresh() reads the binding and fills the widgets, and a click
 * on the checkbox writes a changed copy back and then refreshes. Changes made elsewhere appear
 * only when refresh() is called.
 */
#include "ui/components/CleanupTargetRow.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

CleanupTargetRow::CleanupTargetRow(Binding<CleanupTarget> target, bool isEnabled, QWidget* parent)
    : QWidget(parent), target_(std::move(target))
{
    setObjectName(QStringLiteral("cleanupTargetRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(10);

    checkBox_ = new QCheckBox(this);
    checkBox_->setObjectName(QStringLiteral("targetCheckBox"));
    // Only the checkbox follows this flag; the reveal button stays usable on a line that cannot be
    // selected.
    checkBox_->setEnabled(isEnabled);
    tile_ = new IconTile(28, this);
    tile_->setObjectName(QStringLiteral("iconTile"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new ElidedLabel(QString(), 1, this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setFont(Theme::font(12, QFont::DemiBold));
    location_ = new ElidedLabel(QString(), 1, this);
    location_->setObjectName(QStringLiteral("location"));
    location_->setFont(Theme::font(10));
    Theme::setTextColor(location_, Theme::blSecondaryText());
    texts->addWidget(name_);
    texts->addWidget(location_);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    size_ = Theme::label(QString(), Theme::font(12, QFont::Bold), {}, this);
    size_->setObjectName(QStringLiteral("size"));
    count_ = Theme::label(QString(), Theme::font(10), Theme::blSecondaryText(), this);
    count_->setObjectName(QStringLiteral("count"));
    figures->addWidget(size_, 0, Qt::AlignRight);
    figures->addWidget(count_, 0, Qt::AlignRight);

    reveal_ = new PlainIconButton(QStringLiteral("magnifyingglass"),
                                  L::tr(QStringLiteral("在 Finder 中显示")), this);
    reveal_->setObjectName(QStringLiteral("revealButton"));

    row->addWidget(checkBox_, 0, Qt::AlignVCenter);
    row->addWidget(tile_, 0, Qt::AlignVCenter);
    // The texts are the one part with a stretch factor, so they take the spare width and are the
    // ones elided when the row gets narrow.
    row->addLayout(texts, 1);
    row->addLayout(figures);
    row->addWidget(reveal_, 0, Qt::AlignVCenter);

    // clicked, unlike toggled, is not emitted by setChecked(), so refresh() can set the box
    // without writing to the binding again.
    connect(checkBox_, &QCheckBox::clicked, this, [this](bool checked) {
        // Writing to the binding can make its owner rebuild the list and delete this row, so the
        // guard is checked before any member is touched again.
        QPointer<CleanupTargetRow> self(this);
        // The target is read afresh so that the write changes the flag alone and does not put back
        // older values of the other fields.
        CleanupTarget current = target_.get();
        current.isSelected = checked;
        target_.set(current);
        if (self)
            refresh();
    });
    // No existence test: a target removed since the scan is handed over all the same.
    connect(reveal_, &QAbstractButton::clicked, this, [this] { Workspace::reveal(target_.get().url); });
    // Needs every child widget to exist, so it stays at the end of the constructor.
    refresh();
}

void CleanupTargetRow::setSelectionEnabled(bool enabled)
{
    checkBox_->setEnabled(enabled);
}

void CleanupTargetRow::refresh()
{
    const CleanupTarget target = target_.get();
    checkBox_->setChecked(target.isSelected);
    // The box has no text of its own, so assistive tools get the target's name from here.
    checkBox_->setAccessibleName(target.name);
    tile_->setSymbol(target.symbol, Theme::color(Tint::cyan), 14);
    tile_->setBackground(Theme::withAlpha(Theme::color(Tint::cyan), 0.1));
    name_->setText(target.name);
    location_->setText(target.location);
    // The target's own figures, selected or not.
    size_->setText(formattedBytes(target.bytes));
    count_->setText(L::tr(QStringLiteral("%d 文件 · %@"), {target.files, target.modified}));
}
