/*
 * Assembles the common start of a list row and hands back pointers to its parts, so that the row
 * can go on adding to them. build() runs fill() on a fresh RowSkeleton and returns it by value;
 * the widgets belong to the row, not to the struct. A row adds its tags through finishTitleLine(),
 * and a tag should be created with titleParent() as its parent when the title line may be cut.
 */
#include "ui/components/RowSkeleton.h"

#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/RowCheckBox.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RowSkeleton RowSkeleton::build(QWidget* row, const Options& options, QBoxLayout* into)
{
    RowSkeleton parts;
    parts.fill(row, options, into);
    return parts;
}

void RowSkeleton::fill(QWidget* row, const Options& options, QBoxLayout* into)
{
    line = new QHBoxLayout;
    line->setSpacing(options.spacing);
    if (into) {
        into->addLayout(line);
    } else {
        // A widget takes only one layout, so this branch is for rows that have none yet.
        row->setLayout(line);
        line->setContentsMargins(options.margin, options.margin, options.margin, options.margin);
    }

    if (options.checkBox) {
        checkBox = new RowCheckBox(row);
        checkBox->setObjectName(QStringLiteral("selectionCheckBox"));
        line->addWidget(checkBox, 0, Qt::AlignVCenter);
    }
    tile = new IconTile(options.tileSide, row);
    tile->setObjectName(QLatin1String(options.tileName));
    line->addWidget(tile, 0, Qt::AlignVCenter);

    texts = new QVBoxLayout;
    texts->setSpacing(options.textSpacing);
    titleParent_ = row;
    if (options.titleLineCut) {
        titleParent_ = new QWidget(row);
        // An explicit minimum replaces the one the inner layout would demand; 0 would count as not
        // set.
        titleParent_->setMinimumWidth(1);
        titleLine = new QHBoxLayout(titleParent_);
        titleLine->setContentsMargins(0, 0, 0, 0);
        texts->addWidget(titleParent_);
    } else {
        titleLine = new QHBoxLayout;
        texts->addLayout(titleLine);
    }
    titleLine->setSpacing(options.titleSpacing);
    title = new ElidedLabel(QString(), options.titleLines, titleParent_);
    title->setObjectName(QLatin1String(options.titleName));
    title->setFont(Theme::font(options.titlePoints, QFont::DemiBold));
    title->setElideMode(options.titleElide);
    titleLine->addWidget(title);
    // The text column takes the width the figures and buttons leave.
    line->addLayout(texts, 1);
}

void RowSkeleton::finishTitleLine(std::initializer_list<QWidget*> tags)
{
    for (QWidget* tag : tags)
        titleLine->addWidget(tag);
    // The stretch ends the line: tags from a second call would land beyond it, away from the
    // title.
    titleLine->addStretch(1);
}
