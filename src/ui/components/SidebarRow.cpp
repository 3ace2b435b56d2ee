/*
 * Draws one clickable row whose selected look follows a flag that, once constructed, only
 * setSelected changes. A click runs the given action and leaves the flag alone, so the owner
 * decides when the row becomes selected. The flag shows in two places: the tile is handed new
 * colours at once, while the white backing is drawn from the flag at the next paint. The texts are
 * looked up by module, which lets retranslate fetch them again.
 */
#include "ui/components/SidebarRow.h"

#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/ModuleStyle.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// A selected tile turns its colours round: a white glyph on the full accent instead of an accent
// glyph on a 12 percent tint.
QColor tileGlyph(CleanerModule module, bool selected)
{
    return selected ? QColor(Qt::white) : Theme::color(tint(module));
}

QColor tileBackground(CleanerModule module, bool selected)
{
    const QColor accent = Theme::color(tint(module));
    return selected ? accent : Theme::withAlpha(accent, 0.12);
}
} // namespace

SidebarRow::SidebarRow(CleanerModule module, bool isSelected, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), module_(module), isSelected_(isSelected)
{
    setObjectName(QStringLiteral("sidebarRow_") + Enums::rawValue(module));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title(module));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Calling an empty std::function throws, so without an action no connection is made.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    tile_ = new IconTile(symbol(module), 15, tileGlyph(module, isSelected),
                         tileBackground(module, isSelected), 28, 8, this);
    row->addWidget(tile_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The title wraps inside the row; the subtitle keeps to one line.
    title_ = Theme::label(title(module), Theme::font(13, QFont::DemiBold), Theme::blText(), this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setWordWrap(true);
    subtitle_ = new ElidedLabel(subtitle(module), 1, this);
    subtitle_->setObjectName(QStringLiteral("subtitle"));
    subtitle_->setFont(Theme::font(11));
    Theme::setTextColor(subtitle_, Theme::blSecondaryText());
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
}

void SidebarRow::retranslate()
{
    setAccessibleName(title(module_));
    title_->setText(title(module_));
    subtitle_->setText(subtitle(module_));
}

void SidebarRow::setSelected(bool selected)
{
    // The sidebar calls this on every row when the module changes; rows already in the right state
    // skip the work.
    if (selected == isSelected_)
        return;
    isSelected_ = selected;
    tile_->setColors(tileGlyph(module_, selected), tileBackground(module_, selected));
    update();
}

QSize SidebarRow::sizeHint() const
{
    // The constructor installs the layout that this method and minimumSizeHint rely on.
    return layout()->sizeHint();
}

QSize SidebarRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isSelected_)
        Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.72));
    // Drawn last, so that the backing cannot cover the ring.
    Theme::paintFocusRing(painter, *this, rect(), 8);
}
