/*
 * Lays out one large file as a line of display widgets. The constructor sets up what is the same
 * for each file, such as fonts, colours and the tile's background, and setFile() fills in the
 * rest, so a row can be given another file without being rebuilt.
 */
#include "ui/components/FileCandidateRow.h"

#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FileCandidateRow::FileCandidateRow(const FileCandidate& file, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fileCandidateRow"));
    // Clicks belong to the surrounding button that reveals the file.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor indigo = Theme::color(Tint::indigo);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);

    tile_ = new IconTile(30, this);
    tile_->setObjectName(QStringLiteral("iconTile"));
    tile_->setBackground(Theme::withAlpha(indigo, 0.1));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new ElidedLabel(QString(), 1, this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setFont(Theme::font(13, QFont::DemiBold));
    detail_ = new ElidedLabel(QString(), 1, this);
    detail_->setObjectName(QStringLiteral("detail"));
    detail_->setFont(Theme::font(11));
    Theme::setTextColor(detail_, Theme::blSecondaryText());
    texts->addWidget(name_);
    texts->addWidget(detail_);

    // The size is never shortened.
    size_ = Theme::label(QString(), Theme::font(12, QFont::DemiBold), {}, this);
    size_->setObjectName(QStringLiteral("size"));
    // With a fixed width policy the layout keeps the label at its size hint; the texts, which
    // carry the stretch, give way instead.
    size_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    row->addWidget(tile_, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(size_, 0, Qt::AlignVCenter);
    // Fills the labels created empty above, so it has to come after all of them.
    setFile(file);
}

void FileCandidateRow::setFile(const FileCandidate& file)
{
    tile_->setSymbol(file.symbol, Theme::color(Tint::indigo), 16);
    name_->setText(file.name);
    // Folder and modification text share one label that is cut at its right end, so in a narrow
    // row the modification text goes first. "Movies" and "2 days ago" read "Movies · 2 days ago".
    detail_->setText(file.location + QStringLiteral(" · ") + file.modified);
    size_->setText(file.size);
}
