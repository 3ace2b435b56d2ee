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

    auto* tile = new IconTile(30, this);
    tile->setObjectName(QStringLiteral("iconTile"));
    tile->setSymbol(file.symbol, indigo, 16);
    tile->setBackground(Theme::withAlpha(indigo, 0.1));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(QString(), 1, this);
    name->setObjectName(QStringLiteral("name"));
    name->setFont(Theme::font(13, QFont::DemiBold));
    name->setText(file.name);
    auto* detail = new ElidedLabel(QString(), 1, this);
    detail->setObjectName(QStringLiteral("detail"));
    detail->setFont(Theme::font(11));
    Theme::setTextColor(detail, Theme::blSecondaryText());
    detail->setText(file.location + QStringLiteral(" · ") + file.modified);
    texts->addWidget(name);
    texts->addWidget(detail);

    // The size is never shortened.
    auto* size = Theme::label(file.size, Theme::font(12, QFont::DemiBold), {}, this);
    size->setObjectName(QStringLiteral("size"));
    size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    row->addWidget(tile, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(size, 0, Qt::AlignVCenter);
}
